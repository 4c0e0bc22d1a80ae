import { useEffect, useRef } from 'react';
import { playSound } from '../../services/sound';
import { activeFilterCount } from './taskDates';
import { NO_FILTERS, type TaskFilters } from './taskTypes';

const DEADLINES = [
  ['', 'All Deadlines'],
  ['1', 'Next 1 Day'],
  ['7', 'Next 7 Days'],
  ['14', 'Next 14 Days'],
  ['30', 'Next 30 Days'],
  ['365', 'Next 365 Days'],
];
const PRIORITY_CHOICES = [['', 'All Priorities'], ...[1, 2, 3, 4].map((n) => [String(n), `Priority ${n}`])];
const RECURRENCES = [
  ['', 'All Recurrences'],
  ['daily', 'Daily'],
  ['weekly', 'Weekly'],
  ['monthly', 'Monthly'],
];
const LEAVE_CLOSE_MS = 300;

interface FilterPanelProps {
  filters: TaskFilters;
  tags: readonly string[];
  onChange: (filters: TaskFilters) => void;
  onClose: () => void;
}

// Closes on a click outside it, and 300 ms after the pointer leaves unless it comes back.
export function FilterPanel({ filters, tags, onChange, onClose }: FilterPanelProps) {
  const panel = useRef<HTMLDivElement>(null);
  const leaveTimer = useRef<ReturnType<typeof setTimeout> | null>(null);
  const cancelLeave = () => {
    if (leaveTimer.current) clearTimeout(leaveTimer.current);
    leaveTimer.current = null;
  };

  useEffect(() => {
    const onPointerDown = (event: PointerEvent) => {
      const target = event.target as Node;
      if (panel.current?.contains(target)) return;
      if ((target as Element).closest?.('.tasks-filter-button')) return;
      onClose();
    };
    document.addEventListener('pointerdown', onPointerDown);
    return () => {
      document.removeEventListener('pointerdown', onPointerDown);
      cancelLeave();
    };
  }, [onClose]);

  const change = (key: keyof TaskFilters, value: string) => {
    playSound('select_001.ogg');
    onChange({ ...filters, [key]: value });
  };
  const select = (key: keyof TaskFilters, label: string, choices: readonly (readonly string[])[]) => (
    <label className="tasks-filter-field">
      <span>{label}</span>
      <select aria-label={label} value={filters[key]} onChange={(event) => change(key, event.target.value)}>
        {choices.map(([value, text]) => (
          <option key={value} value={value}>
            {text}
          </option>
        ))}
      </select>
    </label>
  );

  return (
    <div
      ref={panel}
      className="tasks-filter-panel"
      onPointerLeave={() => {
        cancelLeave();
        leaveTimer.current = setTimeout(onClose, LEAVE_CLOSE_MS);
      }}
      onPointerEnter={cancelLeave}
    >
      {select('deadline', 'Deadline', DEADLINES)}
      {select('priority', 'Priority', PRIORITY_CHOICES)}
      {select('recurrence', 'Recurrence', RECURRENCES)}
      {tags.length > 0 && select('tag', 'Tag', [['', 'All Tags'], ...tags.map((tag) => [tag, tag])])}
      {activeFilterCount(filters) > 0 && (
        <button
          type="button"
          className="tasks-filter-clear"
          onClick={() => {
            playSound('select_001.ogg');
            onChange(NO_FILTERS);
          }}
        >
          Clear all
        </button>
      )}
    </div>
  );
}
