import { isModelAvailable } from './modelNames';

// A free model name with the installed models of its kind as suggestions and chips, and a warning
// when the typed name is not among them.
export function ModelField({
  id,
  label,
  help,
  value,
  installed,
  chipsLabel,
  notDetected,
  onChange,
}: {
  id: string;
  label: string;
  help: string;
  value: string;
  installed: readonly string[];
  chipsLabel: string;
  notDetected: string;
  onChange: (model: string) => void;
}) {
  const listId = `${id}-suggestions`;
  return (
    <div className="ai-model-field" data-testid={id}>
      <label htmlFor={`${id}-input`}>{label}</label>
      <input
        id={`${id}-input`}
        className="input"
        list={listId}
        value={value}
        spellCheck={false}
        onChange={(event) => onChange(event.target.value)}
      />
      <datalist id={listId}>
        {installed.map((name) => (
          <option key={name} value={name} />
        ))}
      </datalist>
      <div className="settings-row-hint">{help}</div>
      {!isModelAvailable(value, installed) && (
        <div className="ai-warning" data-testid={`${id}-not-detected`}>
          ⚠️ {notDetected}
        </div>
      )}
      {installed.length > 0 && (
        <div className="ai-chips" aria-label={chipsLabel}>
          {installed.map((name) => (
            <button
              key={name}
              type="button"
              className={name === value ? 'ai-chip ai-chip-active' : 'ai-chip'}
              onClick={() => onChange(name)}
            >
              {name}
            </button>
          ))}
        </div>
      )}
    </div>
  );
}
