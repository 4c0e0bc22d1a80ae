import {
  DndContext,
  KeyboardSensor,
  PointerSensor,
  closestCenter,
  useSensor,
  useSensors,
  type DragEndEvent,
} from '@dnd-kit/core';
import { SortableContext, rectSortingStrategy, sortableKeyboardCoordinates } from '@dnd-kit/sortable';
import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { playSound } from '../../services/sound';
import { FilterPanel } from './FilterPanel';
import { focusSessionsByTask } from './focusSessions';
import { TaskCard } from './TaskCard';
import { activeFilterCount, filterTasks, localDate, orderForDisplay } from './taskDates';
import { EMPTY_PROJECT_TEXT, EMPTY_TEXTS } from './taskPresentation';
import { NO_FILTERS, type TaskFilters, type TaskViewItem } from './taskTypes';

const SEARCH_DELAY_MS = 200;
// Cards are drawn a batch at a time as the list scrolls: a long list shows its first card at once.
const CARD_BATCH = 30;
const DRAG_START_DISTANCE_PX = 5;

interface TaskListViewProps {
  view: string;
  heading: string;
  tasks: readonly TaskViewItem[];
  onBack?: () => void;
  onOpen: (task: TaskViewItem) => void;
  onComplete: (task: TaskViewItem) => void;
  onDelete: (task: TaskViewItem) => void;
  onReorder: (draggedId: string, targetId: string) => void;
}

export function TaskListView({ view, heading, tasks, onBack, onOpen, onComplete, onDelete, onReorder }: TaskListViewProps) {
  const [typed, setTyped] = useState('');
  const [search, setSearch] = useState('');
  const [filters, setFilters] = useState<TaskFilters>(NO_FILTERS);
  const [filterOpen, setFilterOpen] = useState(false);
  const [mode, setMode] = useState<'list' | 'grid'>('list');

  useEffect(() => {
    const timer = setTimeout(() => setSearch(typed), SEARCH_DELAY_MS);
    return () => clearTimeout(timer);
  }, [typed]);

  const [limit, setLimit] = useState(CARD_BATCH);
  const sentinel = useRef<HTMLDivElement>(null);
  useEffect(() => setLimit(CARD_BATCH), [search, filters]);

  // Worked out again only when the list, the search, the filters or the day change: a keystroke
  // alone redraws nothing but the search box until the typing pause ends.
  const today = localDate(new Date());
  const now = useMemo(() => new Date(`${today}T00:00:00`), [today]);
  const shown = useMemo(
    () => orderForDisplay(filterTasks(tasks, search, filters, now), now),
    [tasks, search, filters, now],
  );
  const drawn = useMemo(() => shown.slice(0, limit), [shown, limit]);
  const drawnIds = useMemo(() => drawn.map((task) => task.id), [drawn]);
  const more = shown.length > drawn.length;
  useEffect(() => {
    const marker = sentinel.current;
    if (!marker || !more || typeof IntersectionObserver !== 'function') return;
    const observer = new IntersectionObserver((entries) => {
      if (entries.some((entry) => entry.isIntersecting)) setLimit((current) => current + CARD_BATCH);
    });
    observer.observe(marker);
    return () => observer.disconnect();
  }, [more, limit]);
  const tags = useMemo(() => [...new Set(tasks.flatMap((task) => task.tags))].sort(), [tasks]);
  const sessions = useMemo(() => focusSessionsByTask(), [tasks]);
  const filterCount = activeFilterCount(filters);
  const narrowed = search !== '' || filterCount > 0;

  const sensors = useSensors(
    useSensor(PointerSensor, { activationConstraint: { distance: DRAG_START_DISTANCE_PX } }),
    useSensor(KeyboardSensor, { coordinateGetter: sortableKeyboardCoordinates }),
  );
  const onDragEnd = ({ active, over }: DragEndEvent) => {
    if (over && active.id !== over.id) onReorder(String(active.id), String(over.id));
  };
  const toggleFilter = () => {
    playSound(filterOpen ? 'close_001.ogg' : 'open_001.ogg');
    setFilterOpen((open) => !open);
  };
  const closeFilter = useCallback(() => setFilterOpen(false), []);
  const onTag = useCallback((tag: string) => {
    playSound('select_001.ogg');
    setFilters((current) => ({ ...current, tag }));
  }, []);
  const emptyText = EMPTY_TEXTS[view] ?? EMPTY_PROJECT_TEXT;

  return (
    <section className="tasks-list-view">
      <header className="tasks-list-header">
        {onBack && (
          <button type="button" className="tasks-back" onClick={onBack}>
            ← Back to Projects
          </button>
        )}
        <h2 className="tasks-heading">
          {heading} <span className="tasks-count">{tasks.length} Tasks</span>
        </h2>
      </header>
      <div className="tasks-toolbar">
        <div className="tasks-search">
          <input
            type="text"
            aria-label="Search tasks"
            placeholder="Search tasks…"
            value={typed}
            onChange={(event) => setTyped(event.target.value)}
          />
          {typed && (
            <button type="button" className="tasks-search-clear" aria-label="Clear search" onClick={() => setTyped('')}>
              ×
            </button>
          )}
        </div>
        <div className="tasks-filter-anchor">
          <button type="button" className="tasks-filter-button" onClick={toggleFilter}>
            Filter
            {filterCount > 0 && <span className="tasks-filter-badge">{filterCount}</span>}
          </button>
          {filterOpen && <FilterPanel filters={filters} tags={tags} onChange={setFilters} onClose={closeFilter} />}
        </div>
        <div className="tasks-display-switch" role="group" aria-label="Display">
          <button type="button" aria-pressed={mode === 'list'} onClick={() => setMode('list')}>
            ☰ List
          </button>
          <button type="button" aria-pressed={mode === 'grid'} onClick={() => setMode('grid')}>
            ⊞ Grid
          </button>
        </div>
      </div>
      <div className="tasks-results">
      {shown.length === 0 ? (
        <div className="tasks-empty">
          <p className="tasks-empty-title">{narrowed ? 'No tasks match your search or filters' : emptyText}</p>
          {!narrowed && <p className="tasks-empty-hint">Go to the 'Add Task' tab to create a new task.</p>}
        </div>
      ) : (
        <DndContext sensors={sensors} collisionDetection={closestCenter} onDragEnd={onDragEnd}>
          <SortableContext items={drawnIds} strategy={rectSortingStrategy}>
            <div className={`tasks-cards ${mode}`}>
              {drawn.map((task) => (
                <TaskCard
                  key={task.id}
                  task={task}
                  now={now}
                  focusSessions={sessions.get(task.id) ?? 0}
                  onOpen={onOpen}
                  onComplete={onComplete}
                  onDelete={onDelete}
                  onTag={onTag}
                />
              ))}
            </div>
            {more && <div ref={sentinel} className="tasks-more" aria-hidden="true" />}
          </SortableContext>
        </DndContext>
      )}
      </div>
    </section>
  );
}
