export interface SelectorOption {
  value: string;
  label: string;
}

// A drop-down with the fixed options of its row.
export function Selector({
  value,
  options,
  onChange,
  ariaLabel,
  testId,
}: {
  value: string;
  options: readonly SelectorOption[];
  onChange: (value: string) => void;
  ariaLabel?: string;
  testId?: string;
}) {
  return (
    <select
      className="input settings-selector"
      value={value}
      aria-label={ariaLabel}
      data-testid={testId}
      onChange={(event) => onChange(event.target.value)}
    >
      {options.map((option) => (
        <option key={option.value} value={option.value}>
          {option.label}
        </option>
      ))}
    </select>
  );
}
