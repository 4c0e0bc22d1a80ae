import { useEffect, useRef, useState } from 'react';
import { invoke } from '../../bridge';
import { playSound } from '../../services/sound';
import { useProgramEvent } from '../../services/useProgramEvent';
import { priorityLook } from '../tasks/taskPresentation';
import type { TaskListItem } from '../tasks/taskTypes';
import { useFocusRefresh } from '../magicMenu/useFocusRefresh';
import { menuDueLabel } from './menuDueLabel';
import { orderMenuTasks, type MenuTask } from './tasksMenuOrder';
import { useTasksMenu, type NlpPreview } from './useTasksMenu';
import '../../styles/tasks.css';
import './tasksMenu.css';

const PARSE_DELAY_MS = 300;
const FOOTER_TEXTS = ['↑↓ Navigate', 'Space Complete', 'Esc Close'];

function hideMenu(): void {
  invoke('hide_tasks_menu').catch((error: unknown) => console.error('Failed to hide the tasks menu:', error));
}

export const menuRowId = (index: number) => `tasks-menu-row-${index}`;

// The pop-up over today's and overdue tasks: complete them from the keyboard, or add one from a
// typed line that the quick-add parser reads while the user types.
export default function MagicMenuTasks() {
  const menu = useTasksMenu();
  const [input, setInput] = useState('');
  const [preview, setPreview] = useState<NlpPreview | null>(null);
  // The selection follows its task when the rows reorder (a recurring task moved on by a
  // completion); when the task leaves, the next row at its place is selected.
  const [selection, setSelection] = useState<{ index: number; id: string | null }>({ index: -1, id: null });
  const inputRef = useRef<HTMLInputElement>(null);
  const inputFocused = useRef(false);
  const parseTimer = useRef<ReturnType<typeof setTimeout> | null>(null);
  const rows = orderMenuTasks(menu.tasks as (TaskListItem & MenuTask)[]) as (TaskListItem & MenuTask)[];
  const followed = selection.id === null ? -1 : rows.findIndex((task) => task.id === selection.id);
  const selected = followed >= 0 ? followed : Math.min(selection.index, rows.length - 1);
  const setSelected = (index: number) => setSelection({ index, id: rows[index]?.id ?? null });

  const clearInput = () => {
    if (parseTimer.current) clearTimeout(parseTimer.current);
    setInput('');
    setPreview(null);
  };

  // A focus while the user types keeps the line; any other starts afresh.
  useFocusRefresh(() => {
    if (inputFocused.current) return;
    clearInput();
    setSelected(-1);
    void menu.reload();
  });
  useProgramEvent('tasks:updated', () => void menu.reload());
  useEffect(() => () => {
    if (parseTimer.current) clearTimeout(parseTimer.current);
  }, []);

  const onInput = (text: string) => {
    setInput(text);
    if (parseTimer.current) clearTimeout(parseTimer.current);
    if (!text.trim()) {
      setPreview(null);
      return;
    }
    parseTimer.current = setTimeout(() => {
      invoke<NlpPreview>('tasks_parse_nlp', { input: text }).then(setPreview, (error: unknown) => {
        console.error('Failed to read the quick-add line:', error);
        setPreview(null);
      });
    }, PARSE_DELAY_MS);
  };

  const keyState = useRef({ rows, selected, input, preview, setSelected });
  keyState.current = { rows, selected, input, preview, setSelected };
  useEffect(() => {
    const onKeyDown = (event: KeyboardEvent) => {
      const { rows: shown, selected: index, input: text, preview: parsed, setSelected: select } = keyState.current;
      if (event.key === 'Escape') {
        event.preventDefault();
        clearInput();
        hideMenu();
        return;
      }
      if (inputFocused.current) {
        if (event.key === 'Enter') {
          event.preventDefault();
          void menu.create(text, parsed).then((created) => created && clearInput());
        }
        return;
      }
      if (event.key === 'ArrowDown') {
        event.preventDefault();
        select(Math.min(index + 1, shown.length - 1));
      } else if (event.key === 'ArrowUp') {
        event.preventDefault();
        select(Math.max(index - 1, -1));
      } else if (event.key === ' ') {
        event.preventDefault();
        const task = shown[index];
        if (task) void menu.complete(task);
      }
    };
    window.addEventListener('keydown', onKeyDown);
    return () => window.removeEventListener('keydown', onKeyDown);
  }, [menu.create, menu.complete]);

  useEffect(() => {
    if (selected >= 0) document.getElementById(menuRowId(selected))?.scrollIntoView?.({ block: 'nearest' });
  }, [selected]);

  const previewDue = preview?.dueDate ? menuDueLabel(preview.dueDate).text : null;
  return (
    <div
      className="magic-menu-root tasks-menu-root"
      data-view="MagicMenuTasks"
      onClick={(event) => {
        if (event.target === event.currentTarget) hideMenu();
      }}
    >
      <div className="magic-menu-window tasks-menu-window" onClick={() => playSound('click_001.ogg')}>
        <div className="magic-menu-search">
          <span className="magic-menu-icon">✅</span>
          <input
            ref={inputRef}
            className="magic-menu-input"
            type="text"
            aria-label="Add a task"
            placeholder="Add a task… (e.g. 'Review PR tomorrow')"
            autoComplete="off"
            spellCheck={false}
            value={input}
            onChange={(event) => onInput(event.target.value)}
            onFocus={() => (inputFocused.current = true)}
            onBlur={() => (inputFocused.current = false)}
          />
        </div>
        {preview && preview.detectedTokens.length > 0 && (
          <div className="tasks-menu-preview">
            <span className="tasks-menu-detected">Detected:</span>
            {preview.detectedTokens.map((token, index) => (
              <span key={`${token}-${index}`} className="task-chip">
                {token}
              </span>
            ))}
            {preview.dueDate && <span className="tasks-menu-preview-due">→ {previewDue}</span>}
          </div>
        )}
        <div className="magic-menu-results" role="listbox" aria-label="Tasks">
          {rows.length === 0 &&
            (menu.loaded ? (
              <div className="magic-menu-empty">No tasks for today. Add one above!</div>
            ) : (
              <div className="tasks-menu-spinner" aria-label="Loading" />
            ))}
          {rows.map((task, index) => {
            const look = priorityLook(task.priority);
            const completed = task.status === 'completed';
            const due = task.dueDate ? menuDueLabel(task.dueDate) : null;
            return (
              <div
                key={task.id}
                id={menuRowId(index)}
                role="option"
                aria-selected={index === selected}
                className={`tasks-menu-row${index === selected ? ' selected' : ''}${completed ? ' completed' : ''}`}
                onMouseMove={() => index !== selected && setSelected(index)}
                onClick={() => void menu.complete(task)}
              >
                <span
                  className="task-check"
                  style={{ borderColor: look.color, background: completed ? look.color : undefined }}
                >
                  {completed ? '✓' : ''}
                </span>
                <span className="tasks-menu-title">{task.title}</span>
                {task.status !== 'active' && <span className="tasks-menu-state">Completed</span>}
                {task.tags[0] && <span className="task-chip">#{task.tags[0]}</span>}
                <span className="tasks-menu-priority" style={{ color: look.color }}>
                  {look.short}
                </span>
                {due && <span className={`tasks-menu-due${due.overdue ? ' overdue' : ''}`}>{due.text}</span>}
              </div>
            );
          })}
        </div>
        <div className="magic-menu-footer">
          {FOOTER_TEXTS.map((hint) => (
            <span key={hint}>{hint}</span>
          ))}
        </div>
      </div>
    </div>
  );
}
