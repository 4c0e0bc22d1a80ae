import type { ChatSettings } from './useChatSettings';

interface ChatSettingsPanelProps {
  settings: ChatSettings;
  update: (patch: Partial<ChatSettings>) => void;
  save: (key: string, value: string) => Promise<void>;
  toggleCustomPrompt: () => void;
}

interface SliderProps {
  id: string;
  label: string;
  caption: string;
  max: number;
  step: number;
  value: number;
  onChange: (value: number) => void;
  onCommit: (value: number) => void;
}

function Slider({ id, label, caption, max, step, value, onChange, onCommit }: SliderProps) {
  return (
    <div className="chat-settings-row">
      <label htmlFor={id} className="chat-settings-label">
        {label} <span className="chat-settings-value">{value.toFixed(2).replace(/0$/, '')}</span>
      </label>
      <input
        id={id}
        type="range"
        min={0}
        max={max}
        step={step}
        value={value}
        onChange={(event) => onChange(Number(event.target.value))}
        onPointerUp={(event) => onCommit(Number(event.currentTarget.value))}
      />
      <p className="chat-settings-caption">{caption}</p>
    </div>
  );
}

// The assistant's system prompt switch and text, temperature and top_p.
export function ChatSettingsPanel({ settings, update, save, toggleCustomPrompt }: ChatSettingsPanelProps) {
  return (
    <section className="chat-settings" aria-label="Chat settings">
      <div className="chat-settings-row">
        <div className="chat-settings-heading">
          <span className="chat-settings-label">Custom System Prompt</span>
          <button type="button" className="btn btn-secondary btn-sm chat-custom-prompt-toggle" onClick={toggleCustomPrompt}>
            {settings.useCustomPrompt ? '✅ Enabled' : '⏸ Disabled'}
          </button>
        </div>
        <textarea
          className="input chat-system-prompt"
          rows={4}
          placeholder="You are a helpful assistant..."
          disabled={!settings.useCustomPrompt}
          value={settings.systemPrompt}
          onChange={(event) => update({ systemPrompt: event.target.value })}
          onBlur={(event) => void save('ai_system_prompt', event.target.value)}
        />
      </div>
      <Slider
        id="chat-temperature"
        label="Temperature"
        caption="Controls creativity and randomness. (Default: 0.7)"
        max={2}
        step={0.1}
        value={settings.temperature}
        onChange={(temperature) => update({ temperature })}
        onCommit={(value) => void save('ai_chat_temperature', String(value))}
      />
      <Slider
        id="chat-top-p"
        label="Top P"
        caption="Controls vocabulary diversity. (Default: 0.9)"
        max={1}
        step={0.05}
        value={settings.topP}
        onChange={(topP) => update({ topP })}
        onCommit={(value) => void save('ai_chat_top_p', String(value))}
      />
    </section>
  );
}
