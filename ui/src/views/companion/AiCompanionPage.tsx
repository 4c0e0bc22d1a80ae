import { useEffect, useRef, useState, type ChangeEvent } from 'react';
import { invoke } from '../../bridge';
import { playSound } from '../../services/sound';
import { useToast } from '../../services/toast';
import type { CompanionPageProps } from '../frame/pageProps';
import { loadCompanionSettings, RETENTION_CHOICES, saveCompanionSettings, type CompanionSettings } from './companionSettings';
import { disableCompanion, enableCompanion, restoreCompanionSwitch } from './companionSwitch';
import { addReferenceFiles, sizeInKb, type ReferenceDocument } from './referenceDocuments';
import { SessionHistory } from './SessionHistory';
import './companion.css';

const INSTRUCTION_PLACEHOLDER = 'You are an AI Vision Assistant. Help the user by analyzing their screen or clipboard context.';
const ACCEPTED_FILES = '.txt,.md,.json,.csv,.html,.xml,.log,.yaml,.yml,.toml,.ini,.cfg,.conf';

export default function AiCompanionPage(_props: CompanionPageProps) {
  const { showToast } = useToast();
  const [enabled, setEnabled] = useState(false);
  const [switching, setSwitching] = useState(false);
  const [settings, setSettings] = useState<CompanionSettings | null>(null);
  const fileInput = useRef<HTMLInputElement>(null);

  useEffect(() => {
    let active = true;
    void restoreCompanionSwitch().then((outcome) => {
      if (!active || !outcome) return;
      setEnabled(outcome.enabled);
      if (outcome.message) showToast(outcome.message, outcome.ok ? 'success' : 'error');
    });
    loadCompanionSettings().then(
      (loaded) => active && setSettings(loaded),
      (error: unknown) => console.warn('Failed to load the companion settings:', error),
    );
    return () => {
      active = false;
    };
  }, [showToast]);

  const toggleCompanion = async () => {
    if (switching) return;
    setSwitching(true);
    playSound('switch_001.ogg');
    const outcome = enabled ? await disableCompanion() : await enableCompanion();
    setEnabled(outcome.enabled);
    setSwitching(false);
    showToast(outcome.message, outcome.ok ? 'success' : 'error');
  };

  const update = (change: Partial<CompanionSettings>) => setSettings((current) => (current ? { ...current, ...change } : current));

  const onFiles = async (event: ChangeEvent<HTMLInputElement>) => {
    const files = Array.from(event.target.files ?? []);
    event.target.value = '';
    if (!settings || files.length === 0) return;
    const { documents, messages } = await addReferenceFiles(settings.documents, files);
    update({ documents });
    for (const message of messages) showToast(message, 'error');
  };

  const removeDocument = (index: number) =>
    update({ documents: settings?.documents.filter((_, position) => position !== index) ?? [] });

  const embedDocuments = async (documents: ReferenceDocument[]) => {
    try {
      await invoke('set_preference', { key: 'companion_ref_documents', value: JSON.stringify(documents) });
      playSound('confirmation_001.ogg');
      showToast('Reference documents updated successfully!', 'success');
    } catch (error) {
      showToast(`Failed to update docs: ${String(error)}`, 'error');
    }
  };

  const save = async () => {
    if (!settings) return;
    try {
      await saveCompanionSettings(settings);
      playSound('confirmation_001.ogg');
      showToast('Settings saved successfully!', 'success');
    } catch (error) {
      showToast(`Failed to save settings: ${String(error)}`, 'error');
    }
  };

  return (
    <div className="companion-page" data-page="companion">
      <header className="companion-header">
        <h1>AI Companion</h1>
        <p>Configure your AI-powered floating assistant. Settings applied here operate globally across the companion tool.</p>
      </header>

      <section className="companion-section companion-switch-row">
        <div>
          <h2>Enable AI Companion</h2>
          <p className="companion-hint">Active globally on screen edge</p>
        </div>
        <label className="companion-switch">
          <input
            type="checkbox"
            role="switch"
            aria-label="Enable AI Companion"
            checked={enabled}
            disabled={switching}
            onChange={() => void toggleCompanion()}
          />
          <span className="companion-switch-track" />
        </label>
      </section>

      {settings && (
        <>
          <section className="companion-section">
            <h2>Global Reference Documents</h2>
            <p className="companion-hint">
              Applied globally to all AI Vision requests. Max 10 text-based files. (Note: Snippet-specific AI prompts have
              their own isolated settings).
            </p>
            <input ref={fileInput} type="file" multiple accept={ACCEPTED_FILES} hidden onChange={(event) => void onFiles(event)} />
            <button type="button" className="btn btn-secondary btn-sm" onClick={() => fileInput.current?.click()}>
              📎 Add Documents
            </button>
            <ul className="companion-documents">
              {settings.documents.map((document, index) => (
                <li key={`${document.name}-${index}`}>
                  <span>{document.name}</span>
                  <span className="companion-hint">{sizeInKb(document.size)}</span>
                  <button type="button" className="btn btn-ghost btn-sm" aria-label={`Remove ${document.name}`} onClick={() => removeDocument(index)}>
                    ✕
                  </button>
                </li>
              ))}
            </ul>
            <button type="button" className="btn btn-primary btn-sm" onClick={() => void embedDocuments(settings.documents)}>
              🚀 Start Process (Embed)
            </button>
          </section>

          <section className="companion-section">
            <h2>Advanced Configuration</h2>
            <label className="companion-field">
              <span>System Instruction</span>
              <textarea
                rows={4}
                value={settings.systemInstruction}
                placeholder={INSTRUCTION_PLACEHOLDER}
                onChange={(event) => update({ systemInstruction: event.target.value })}
              />
            </label>
            <div className="companion-field-row">
              <label className="companion-field">
                <span>Temperature</span>
                <input value={settings.temperature} placeholder="0.7" onChange={(event) => update({ temperature: event.target.value })} />
              </label>
              <label className="companion-field">
                <span>Top P</span>
                <input value={settings.topP} placeholder="0.9" onChange={(event) => update({ topP: event.target.value })} />
              </label>
              <label className="companion-field">
                <span>Memory Limit</span>
                <input
                  type="number"
                  min={2}
                  max={50}
                  value={settings.memoryLimit}
                  onChange={(event) => update({ memoryLimit: event.target.value })}
                />
              </label>
              <label className="companion-field">
                <span>History Retention</span>
                <select value={settings.retentionDays} onChange={(event) => update({ retentionDays: event.target.value })}>
                  {RETENTION_CHOICES.map((choice) => (
                    <option key={choice.value} value={choice.value}>
                      {choice.label}
                    </option>
                  ))}
                </select>
              </label>
            </div>
            <label className="companion-check">
              <input
                type="checkbox"
                checked={settings.maskSensitive}
                onChange={(event) => update({ maskSensitive: event.target.checked })}
              />
              <span>
                🔒 Mask Sensitive Data
                <span className="companion-hint"> Redact passwords, API keys &amp; secrets before sending to AI and storing in history.</span>
              </span>
            </label>
            <button type="button" className="btn btn-primary" onClick={() => void save()}>
              💾 Save Settings
            </button>
          </section>
        </>
      )}

      <SessionHistory />
    </div>
  );
}
