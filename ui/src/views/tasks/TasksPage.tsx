import { useCallback, useEffect, useRef, useState } from 'react';
import { invoke } from '../../bridge';
import { playSound } from '../../services/sound';
import { useTaskDetailRequests } from '../../services/taskDetailRequest';
import { useToast } from '../../services/toast';
import { useProgramEvent } from '../../services/useProgramEvent';
import { CaptureView } from './CaptureView';
import { ProjectsView } from './ProjectsView';
import { TaskDrawer } from './TaskDrawer';
import { TaskListView } from './TaskListView';
import { TAB_LABELS } from './taskPresentation';
import type { SyncProgress, TaskDetail, TasksView, TodoistSyncStatus, TodoProject } from './taskTypes';
import { TodoistView } from './TodoistView';
import { useTaskList } from './useTaskList';
import '../../styles/tasks.css';

const DRAWER_CLEAR_DELAY_MS = 300;
const TABS = Object.keys(TAB_LABELS) as TasksView[];

function projectFilterOf(view: TasksView, projectId: string | null): string | undefined {
  if (view === 'projects') return projectId ?? undefined;
  return view === 'add' ? undefined : view;
}

export default function TasksPage() {
  const { showToast } = useToast();
  const [view, setView] = useState<TasksView>('add');
  const [projectId, setProjectId] = useState<string | null>(null);
  const [projects, setProjects] = useState<TodoProject[]>([]);
  const [drawerTask, setDrawerTask] = useState<TaskDetail | null>(null);
  const [drawerOpen, setDrawerOpen] = useState(false);
  const [status, setStatus] = useState<TodoistSyncStatus | null>(null);
  const [progress, setProgress] = useState<SyncProgress | null>(null);
  const clearTimer = useRef<ReturnType<typeof setTimeout> | null>(null);

  const overview = view === 'projects' && projectId === null;
  const listShown = view !== 'sync' && !overview;
  const list = useTaskList(projectFilterOf(view, projectId), projects, listShown);

  const loadProjects = useCallback(async () => {
    try {
      setProjects(await invoke<TodoProject[]>('tasks_get_projects'));
    } catch (error) {
      showToast(error, 'error');
    }
  }, [showToast]);
  const loadStatus = useCallback(async () => {
    try {
      setStatus(await invoke<TodoistSyncStatus>('todoist_get_sync_status'));
    } catch (error) {
      console.error('Failed to load the Todoist status:', error);
    }
  }, []);

  useEffect(() => {
    void loadProjects();
  }, [loadProjects]);
  useEffect(() => {
    if (view === 'sync') void loadStatus();
  }, [view, loadStatus]);
  useEffect(() => () => {
    if (clearTimer.current) clearTimeout(clearTimer.current);
  }, []);

  const openDetail = useCallback(
    async (id: string) => {
      try {
        const detail = await invoke<TaskDetail>('tasks_get_detail', { id });
        if (clearTimer.current) clearTimeout(clearTimer.current);
        setDrawerTask(detail);
        setDrawerOpen(true);
      } catch (error) {
        showToast(error, 'error');
      }
    },
    [showToast],
  );
  const closeDrawer = useCallback(() => {
    setDrawerOpen(false);
    if (clearTimer.current) clearTimeout(clearTimer.current);
    clearTimer.current = setTimeout(() => setDrawerTask(null), DRAWER_CLEAR_DELAY_MS);
  }, []);
  // After a save the list and the drawer's task are read again; a task that is gone closes it.
  const afterDrawerSave = useCallback(async () => {
    void list.reload();
    if (!drawerTask) return;
    try {
      setDrawerTask(await invoke<TaskDetail>('tasks_get_detail', { id: drawerTask.id }));
    } catch {
      closeDrawer();
    }
  }, [list, drawerTask, closeDrawer]);
  const afterDrawerGone = useCallback(() => {
    void list.reload();
    closeDrawer();
  }, [list, closeDrawer]);

  useProgramEvent('tasks:updated', () => {
    if (overview) void loadProjects();
    else if (listShown) void list.reload();
  });
  useTaskDetailRequests((id) => void openDetail(id));
  useProgramEvent('todoist-sync-started', () => setProgress({ current: 0, total: 0, percentage: 0 }));
  useProgramEvent('todoist-sync-progress', (payload) => setProgress(payload as SyncProgress));
  useProgramEvent('todoist-sync-complete', (payload) => {
    setProgress(null);
    showToast(`Sync complete. ${String(payload)} task(s) imported from Todoist.`, 'success');
    void loadStatus();
    if (listShown) void list.reload();
  });
  useProgramEvent('todoist-sync-error', (payload) => {
    setProgress(null);
    showToast(payload, 'error');
  });

  const chooseTab = (tab: TasksView) => {
    playSound('click_001.ogg');
    if (tab !== 'projects') setProjectId(null);
    if (tab === 'projects') void loadProjects();
    setView(tab);
  };
  const selectedProject = projects.find((project) => project.id === projectId);
  // New tasks and moved ones go to active projects only.
  const activeProjects = projects.filter((project) => !project.isArchived);
  const openTask = (task: { id: string }) => void openDetail(task.id);

  return (
    <div className="tasks-page" data-page="tasks">
      <nav className="tasks-tabs" role="tablist">
        {TABS.map((tab) => (
          <button
            type="button"
            role="tab"
            key={tab}
            data-tab={tab}
            aria-selected={view === tab}
            className={`tasks-tab${view === tab ? ' active' : ''}`}
            onClick={() => chooseTab(tab)}
          >
            {TAB_LABELS[tab]}
          </button>
        ))}
      </nav>
      <div className="tasks-content">
        {view === 'add' && <CaptureView tasks={list.tasks} projects={activeProjects} onCreate={list.create} onOpen={openTask} />}
        {listShown && view !== 'add' && (
          <TaskListView
            key={`${view}:${projectId ?? ''}`}
            view={view}
            heading={view === 'projects' ? (selectedProject?.name ?? 'Project') : TAB_LABELS[view]}
            tasks={list.tasks}
            onBack={view === 'projects' ? () => setProjectId(null) : undefined}
            onOpen={openTask}
            onComplete={(task) => void list.complete(task)}
            onDelete={(task) => void list.remove(task)}
            onReorder={list.reorder}
          />
        )}
        {overview && (
          <ProjectsView projects={projects} onOpenProject={(project) => setProjectId(project.id)} onChanged={() => void loadProjects()} />
        )}
        {view === 'sync' && (
          <TodoistView status={status} progress={progress} onStatusChanged={() => void loadStatus()} onStatusShown={setStatus} />
        )}
      </div>
      <TaskDrawer
        task={drawerTask}
        open={drawerOpen}
        projects={activeProjects}
        onClose={closeDrawer}
        onSaved={() => void afterDrawerSave()}
        onGone={afterDrawerGone}
      />
    </div>
  );
}
