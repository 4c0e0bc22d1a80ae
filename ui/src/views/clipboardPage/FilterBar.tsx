import { useId } from 'react';
import { playSound } from '../../services/sound';
import {
  CONTENT_TYPES,
  NO_FILTER,
  isFiltered,
  type HistoryFilter,
  type SortOrder,
  type TimeRange,
} from './historyRequest';
import type { TagWithColor } from './historyTypes';
import { drawnTagColor } from './tagColors';

const TIME_RANGE_LABELS: Record<TimeRange, string> = {
  all: 'All time',
  '24h': 'Last 24 hours',
  '7d': 'Last 7 days',
  '30d': 'Last 30 days',
};
const SORT_LABELS: Record<SortOrder, string> = {
  date_desc: 'Newest first',
  date_asc: 'Oldest first',
  usage_desc: 'Most used',
};

interface Props {
  filter: HistoryFilter;
  onChange: (patch: Partial<HistoryFilter>) => void;
  sourceApps: readonly string[];
  tags: readonly TagWithColor[];
  onTagColor: (tag: string, color: string) => void;
}

function LabelledSelect<V extends string>(props: {
  label: string;
  value: V;
  options: readonly (readonly [V, string])[];
  onChange: (value: V) => void;
}) {
  const id = useId();
  return (
    <div className="clipboard-filter">
      <label htmlFor={id}>{props.label}</label>
      <select
        id={id}
        className="input"
        value={props.value}
        onChange={(event) => props.onChange(event.target.value as V)}
      >
        {props.options.map(([value, text]) => (
          <option key={value} value={value}>
            {text}
          </option>
        ))}
      </select>
    </div>
  );
}

// The list's filters: type, source, time, tag (with its colour), fewest uses and the order.
export function FilterBar({ filter, onChange, sourceApps, tags, onTagColor }: Props) {
  const useCountId = useId();
  const chosenTag = tags.find((tag) => tag.tag === filter.tag);
  return (
    <div className="clipboard-filters" role="group" aria-label="Filters">
      <LabelledSelect
        label="Type"
        value={filter.contentType}
        options={[['', 'All types'], ...CONTENT_TYPES.map((type) => [type, type] as const)]}
        onChange={(contentType) => onChange({ contentType })}
      />
      <LabelledSelect
        label="Source"
        value={filter.sourceApp}
        options={[['', 'All apps'], ...sourceApps.map((app) => [app, app] as const)]}
        onChange={(sourceApp) => onChange({ sourceApp })}
      />
      <LabelledSelect
        label="Time"
        value={filter.timeRange}
        options={Object.entries(TIME_RANGE_LABELS) as [TimeRange, string][]}
        onChange={(timeRange) => onChange({ timeRange })}
      />
      <LabelledSelect
        label="Tag"
        value={filter.tag}
        options={[['', 'All tags'], ...tags.map((tag) => [tag.tag, `${tag.tag} (${tag.count})`] as const)]}
        onChange={(tag) => onChange({ tag })}
      />
      {chosenTag && (
        <input
          type="color"
          className="clipboard-tag-color"
          aria-label={`Colour of tag ${chosenTag.tag}`}
          title="Tag colour"
          value={drawnTagColor(chosenTag.color)}
          onChange={(event) => onTagColor(chosenTag.tag, event.target.value)}
        />
      )}
      <div className="clipboard-filter">
        <label htmlFor={useCountId}>Used at least</label>
        <input
          id={useCountId}
          className="input clipboard-use-count"
          type="number"
          min={0}
          inputMode="numeric"
          placeholder="0"
          value={filter.minUseCount}
          onChange={(event) => onChange({ minUseCount: event.target.value })}
        />
      </div>
      <LabelledSelect
        label="Order"
        value={filter.sortBy}
        options={Object.entries(SORT_LABELS) as [SortOrder, string][]}
        onChange={(sortBy) => onChange({ sortBy })}
      />
      {isFiltered(filter) && (
        <button
          type="button"
          className="btn btn-ghost btn-sm"
          onClick={() => {
            playSound('click_001.ogg');
            onChange(NO_FILTER);
          }}
        >
          Reset filters
        </button>
      )}
    </div>
  );
}
