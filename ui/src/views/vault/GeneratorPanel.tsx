import { useEffect, useRef, useState } from 'react';
import { invoke } from '../../bridge';
import { playSound } from '../../services/sound';
import {
  generatorRequest,
  LENGTH_PREFERENCE,
  MAX_LENGTH,
  MIN_LENGTH,
  SWITCH_PREFERENCES,
  type GeneratorOptions,
  type GeneratorSwitch,
} from './generatorOptions';

const COPIED_MS = 2000;
const SWITCH_LABELS: [GeneratorSwitch, string][] = [
  ['uppercase', 'A-Z'],
  ['lowercase', 'a-z'],
  ['numbers', '0-9'],
  ['symbols', '!@#$%'],
];

const store = (key: string, value: string) => {
  invoke('set_preference', { key, value }).catch(() => {});
};

export function GeneratorPanel({ options, setOptions }: { options: GeneratorOptions; setOptions: (o: GeneratorOptions) => void }) {
  const [generated, setGenerated] = useState('');
  const [copied, setCopied] = useState(false);
  const copiedTimer = useRef<ReturnType<typeof setTimeout> | null>(null);
  useEffect(() => () => {
    if (copiedTimer.current) clearTimeout(copiedTimer.current);
  }, []);

  const generate = async () => {
    try {
      setGenerated(await invoke<string>('vault_generate_password', { options: generatorRequest(options) }));
    } catch (error) {
      console.error('Failed to generate password:', error);
    }
  };

  const copy = async () => {
    try {
      await invoke('vault_copy_generated_password', { password: generated });
    } catch (error) {
      console.error('Failed to copy password:', error);
      return;
    }
    playSound('pluck_001.ogg');
    setCopied(true);
    if (copiedTimer.current) clearTimeout(copiedTimer.current);
    copiedTimer.current = setTimeout(() => setCopied(false), COPIED_MS);
  };

  return (
    <div className="mfa-panel mfa-generator">
      <h3>Strong Password Generator</h3>
      <p className="mfa-hint">Generate cryptographically random passwords with high entropy.</p>
      <label className="mfa-field">
        <span className="mfa-field-label">Length: {options.length}</span>
        <input
          type="range"
          min={MIN_LENGTH}
          max={MAX_LENGTH}
          value={options.length}
          onChange={(event) => {
            const length = Number(event.target.value);
            setOptions({ ...options, length });
            store(LENGTH_PREFERENCE, String(length));
          }}
        />
      </label>
      <div className="mfa-generator-switches">
        {SWITCH_LABELS.map(([key, label]) => (
          <label key={key} className="mfa-switch-row">
            <input
              type="checkbox"
              role="switch"
              checked={options[key]}
              onChange={(event) => {
                setOptions({ ...options, [key]: event.target.checked });
                store(SWITCH_PREFERENCES[key], String(event.target.checked));
              }}
            />
            <span>{label}</span>
          </label>
        ))}
      </div>
      <button type="button" className="btn btn-primary" onClick={generate}>
        Generate password
      </button>
      {generated && (
        <div className="mfa-generated">
          <output className="mfa-generated-value" aria-label="Generated password">
            {generated}
          </output>
          <button type="button" className="btn btn-secondary btn-sm" onClick={copy}>
            {copied ? 'Copied' : 'Copy'}
          </button>
        </div>
      )}
    </div>
  );
}
