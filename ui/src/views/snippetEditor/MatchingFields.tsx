import { LabelledField } from './LabelledField';
import { useId } from 'react';
import type { Translator } from '../../i18n';
import type { EditorForm } from './form/editorForm';

interface MatchingFieldsProps {
  form: EditorForm;
  updateForm: (change: Partial<EditorForm>) => void;
  t: Translator;
}

// How the keyword matches, and in which applications; the lists are stored as typed.
export function MatchingFields({ form, updateForm, t }: MatchingFieldsProps) {
  return (
    <div className="snippet-editor-columns">
      <LabelledField label={t('matchingMode')}>
        <select
          className="input"
          value={form.matchingMode}
          onChange={(event) => updateForm({ matchingMode: event.target.value })}
        >
          <option value="Strict">Strict</option>
          <option value="Loose">Loose</option>
        </select>
      </LabelledField>
      <LabelledField label={t('caseSensitivity')}>
        <select
          className="input"
          value={form.caseSensitivity}
          onChange={(event) => updateForm({ caseSensitivity: event.target.value })}
        >
          <option value="CaseSensitive">Case Sensitive</option>
          <option value="CaseInsensitive">Case Insensitive</option>
        </select>
      </LabelledField>
      <AppListField
        label="App Whitelist"
        value={form.appWhitelist}
        placeholder={t('appWhitelistPlaceholder')}
        help={t('appWhitelistHelp')}
        onChange={(appWhitelist) => updateForm({ appWhitelist })}
      />
      <AppListField
        label="App Blacklist"
        value={form.appBlacklist}
        placeholder={t('appBlacklistPlaceholder')}
        help={t('appBlacklistHelp')}
        onChange={(appBlacklist) => updateForm({ appBlacklist })}
      />
    </div>
  );
}

interface AppListFieldProps {
  label: string;
  value: string;
  placeholder: string;
  help: string;
  onChange: (value: string) => void;
}

function AppListField({ label, value, placeholder, help, onChange }: AppListFieldProps) {
  const id = useId();
  return (
    <div className="form-group">
      <label className="input-label" htmlFor={id}>
        {label} <span className="snippet-editor-optional">(optional)</span>
      </label>
      <input
        id={id}
        className="input"
        value={value}
        placeholder={placeholder}
        onChange={(event) => onChange(event.target.value)}
      />
      <span className="snippet-editor-help">{help}</span>
    </div>
  );
}
