import type { Translator } from '../../i18n';
import type { EditorForm } from './form/editorForm';
import { LabelledField } from './LabelledField';
import type { Group } from './types';

interface IdentityFieldsProps {
  form: EditorForm;
  groups: readonly Group[];
  updateForm: (change: Partial<EditorForm>) => void;
  t: Translator;
}

// Name, keyword and group, side by side.
export function IdentityFields({ form, groups, updateForm, t }: IdentityFieldsProps) {
  return (
    <div className="snippet-editor-row">
      <LabelledField label={t('snippetName')}>
        <input
          className="input"
          value={form.name}
          placeholder={t('namePlaceholder')}
          onChange={(event) => updateForm({ name: event.target.value })}
        />
      </LabelledField>
      <LabelledField label={t('keyword')}>
        <input
          id="snippet-keyword-input"
          className="input"
          value={form.keyword}
          placeholder={t('keywordPlaceholder')}
          onChange={(event) => updateForm({ keyword: event.target.value })}
        />
      </LabelledField>
      <LabelledField label={t('group')}>
        <select
          id="snippet-group-select"
          className="input"
          value={form.groupId}
          onChange={(event) => updateForm({ groupId: event.target.value })}
        >
          <option value="">{t('noGroup')}</option>
          {groups.map((group) => (
            <option key={group.uuid} value={group.uuid}>
              {group.name}
            </option>
          ))}
        </select>
      </LabelledField>
    </div>
  );
}
