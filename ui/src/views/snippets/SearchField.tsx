import { playSound } from '../../services/sound';

interface SearchFieldProps {
  id: string;
  value: string;
  placeholder: string;
  clearLabel: string;
  onChange: (value: string) => void;
  className?: string;
}

// A search input with a magnifier before it and, while it holds text, a clear button.
export function SearchField({ id, value, placeholder, clearLabel, onChange, className = '' }: SearchFieldProps) {
  return (
    <div className={`search-bar ${className}`}>
      <span className="search-icon" aria-hidden="true">
        🔍
      </span>
      <input id={id} type="text" value={value} placeholder={placeholder} onChange={(event) => onChange(event.target.value)} />
      {value !== '' && (
        <button
          type="button"
          className="search-clear"
          title={clearLabel}
          aria-label={clearLabel}
          onClick={() => {
            playSound('click_001.ogg');
            onChange('');
          }}
        >
          ✕
        </button>
      )}
    </div>
  );
}
