import type { ReactNode } from 'react';
import { Button } from '../../components/Button';
import type { GroupOption } from './metadata';
import type { CreatorForm } from './useAiCreator';

export function InitialPanel() {
  return (
    <div className="ai-creator-dropzone">
      <span className="ai-creator-dropzone-icon" aria-hidden="true">
        📥
      </span>
      <p>Drag &amp; drop files to attach</p>
      <p className="ai-creator-hint">or type text prompt above and press Enter</p>
    </div>
  );
}

export function GeneratingPanel() {
  return (
    <div className="ai-creator-generating">
      <span className="spinner" aria-hidden="true" />
      <p>Analyzing text and attachments to generate metadata…</p>
    </div>
  );
}

interface EditFormProps {
  form: CreatorForm;
  groups: GroupOption[];
  saving: boolean;
  setField: (field: keyof CreatorForm, value: string) => void;
  onDiscard: () => void;
  onSave: () => void;
}

function Field({ id, label, children }: { id: string; label: string; children: ReactNode }) {
  return (
    <div className="ai-creator-field">
      <label className="input-label" htmlFor={id}>
        {label}
      </label>
      {children}
    </div>
  );
}

export function EditForm({ form, groups, saving, setField, onDiscard, onSave }: EditFormProps) {
  return (
    <form
      className="ai-creator-form"
      onSubmit={(event) => {
        event.preventDefault();
      }}
    >
      <Field id="ai-creator-name" label="Name">
        <input
          id="ai-creator-name"
          className="input"
          placeholder="e.g. Fetch User Data"
          value={form.name}
          onChange={(event) => setField('name', event.target.value)}
        />
      </Field>
      <div className="ai-creator-row">
        <Field id="ai-creator-keyword" label="Keyword">
          <input
            id="ai-creator-keyword"
            className="input"
            placeholder="e.g. fetch-user"
            value={form.keyword}
            onChange={(event) => setField('keyword', event.target.value)}
          />
        </Field>
        <Field id="ai-creator-group" label="Group">
          <select
            id="ai-creator-group"
            className="input"
            value={form.groupId}
            onChange={(event) => setField('groupId', event.target.value)}
          >
            <option value="">No Group</option>
            {groups.map((group) => (
              <option key={group.uuid} value={group.uuid}>
                {group.name}
              </option>
            ))}
          </select>
        </Field>
      </div>
      <Field id="ai-creator-description" label="Description">
        <input
          id="ai-creator-description"
          className="input"
          placeholder="Optional description"
          value={form.description}
          onChange={(event) => setField('description', event.target.value)}
        />
      </Field>
      <Field id="ai-creator-content" label="Content">
        <textarea
          id="ai-creator-content"
          className="textarea ai-creator-content"
          placeholder="Generated snippet code"
          value={form.content}
          onChange={(event) => setField('content', event.target.value)}
        />
      </Field>
      <div className="ai-creator-actions">
        <Button variant="secondary" soundEffect="close_001.ogg" onClick={onDiscard}>
          Discard
        </Button>
        <Button variant="primary" soundEffect="confirmation_001.ogg" loading={saving} onClick={onSave}>
          Save Snippet
        </Button>
      </div>
    </form>
  );
}
