import { useState } from 'react';
import { invoke } from '../../bridge';
import { useToast } from '../../services/toast';
import { ProjectForm, projectColor, projectIcon, type ProjectFields } from './ProjectForm';
import type { TodoProject } from './taskTypes';

interface ProjectsViewProps {
  projects: readonly TodoProject[];
  onOpenProject: (project: TodoProject) => void;
  onChanged: () => void;
}

const taskTotal = (project: TodoProject) => project.activeTaskCount + project.completedTaskCount;

export function projectProgress(project: TodoProject): number {
  const total = taskTotal(project);
  return total === 0 ? 0 : Math.round((project.completedTaskCount / total) * 100);
}

const emptyAsNull = (fields: ProjectFields) =>
  Object.fromEntries(Object.entries(fields).map(([key, value]) => [key, value === '' ? null : value]));
const emptyOmitted = (fields: ProjectFields) => Object.fromEntries(Object.entries(fields).filter(([, value]) => value !== ''));

export function ProjectsView({ projects, onOpenProject, onChanged }: ProjectsViewProps) {
  const { showToast } = useToast();
  const [search, setSearch] = useState('');
  const [archived, setArchived] = useState(false);
  const [sort, setSort] = useState<'name' | 'tasks'>('name');
  const [form, setForm] = useState<{ editing: TodoProject | null } | null>(null);

  const needle = search.toLowerCase();
  const shown = projects
    .filter((project) => project.isArchived === archived)
    .filter(
      (project) =>
        !needle ||
        project.name.toLowerCase().includes(needle) ||
        (project.description ?? '').toLowerCase().includes(needle),
    )
    .sort((a, b) => (sort === 'name' ? a.name.localeCompare(b.name) : taskTotal(b) - taskTotal(a)));

  const run = async (command: string, args: Record<string, unknown>, done: string) => {
    try {
      await invoke(command, args);
      showToast(done, 'success');
      onChanged();
      return true;
    } catch (error) {
      showToast(error, 'error');
      return false;
    }
  };
  const submit = async (fields: ProjectFields) => {
    const editing = form?.editing;
    const saved = editing
      ? await run('tasks_update_project', { id: editing.id, input: emptyAsNull(fields) }, 'Project updated')
      : await run('tasks_create_project', { input: emptyOmitted(fields) }, 'Project created');
    if (saved) setForm(null);
  };
  // Archiving an archived project would change nothing: "Unarchive" clears the flag instead.
  const toggleArchive = (project: TodoProject) =>
    project.isArchived
      ? run('tasks_update_project', { id: project.id, input: { isArchived: false } }, 'Project updated')
      : run('tasks_archive_project', { id: project.id }, 'Project archived');

  return (
    <section className="tasks-projects-view">
      <div className="tasks-toolbar">
        <div className="tasks-search">
          <input
            aria-label="Search projects"
            placeholder="Search projects..."
            value={search}
            onChange={(event) => setSearch(event.target.value)}
          />
        </div>
        <select aria-label="Project state" value={archived ? 'archived' : 'active'} onChange={(event) => setArchived(event.target.value === 'archived')}>
          <option value="active">Active Projects</option>
          <option value="archived">Archived</option>
        </select>
        <select aria-label="Project order" value={sort} onChange={(event) => setSort(event.target.value as 'name' | 'tasks')}>
          <option value="name">Sort by Name</option>
          <option value="tasks">Sort by Tasks</option>
        </select>
        <button type="button" className="primary" onClick={() => setForm({ editing: null })}>
          + New Project
        </button>
      </div>
      {shown.length === 0 ? (
        <div className="tasks-empty">
          <p className="tasks-empty-title">No projects found</p>
          <p className="tasks-empty-hint">{search ? 'Try adjusting your search or filters' : 'Create your first project to get started'}</p>
        </div>
      ) : (
        <div className="tasks-project-grid">
          {shown.map((project) => {
            const progress = projectProgress(project);
            return (
              <div key={project.id} className="tasks-project-card" data-project-id={project.id} onClick={() => onOpenProject(project)}>
                <div className="tasks-project-head">
                  <span className="tasks-project-icon" style={{ background: projectColor(project) }}>
                    {projectIcon(project)}
                  </span>
                  <span className="tasks-project-name">{project.name}</span>
                  <span className="tasks-project-actions">
                    <button
                      type="button"
                      title="Edit project"
                      onClick={(event) => {
                        event.stopPropagation();
                        setForm({ editing: project });
                      }}
                    >
                      ✏️
                    </button>
                    <button
                      type="button"
                      className="tasks-project-archive"
                      onClick={(event) => {
                        event.stopPropagation();
                        void toggleArchive(project);
                      }}
                    >
                      {project.isArchived ? 'Unarchive' : 'Archive'}
                    </button>
                  </span>
                </div>
                <p className="tasks-project-active">{project.activeTaskCount} active tasks</p>
                {project.description && <p className="tasks-project-description">{project.description}</p>}
                <div className="tasks-project-progress">
                  <span>Progress</span>
                  <span className="tasks-project-percent">{progress}%</span>
                  <div className="tasks-progress-track">
                    <div className={`tasks-progress-fill${progress === 100 ? ' done' : ''}`} style={{ width: `${progress}%` }} />
                  </div>
                </div>
              </div>
            );
          })}
        </div>
      )}
      {form && <ProjectForm editing={form.editing} onCancel={() => setForm(null)} onSubmit={(fields) => void submit(fields)} />}
    </section>
  );
}
