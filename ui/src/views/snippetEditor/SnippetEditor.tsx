import '../../styles/snippet-editor.css';
import { playSound } from '../../services/sound';
import { EditorLoadingPlaceholder } from '../snippets/EditorLoadingPlaceholder';
import { AttachmentList } from './attachments/AttachmentList';
import { DiscardChangesDialog } from './close/DiscardChangesDialog';
import { useCloseGuard } from './close/useCloseGuard';
import { ContentTypePicker } from './ContentTypePicker';
import { EditorFooter } from './EditorFooter';
import { EditorHeader } from './EditorHeader';
import { needsText, takesAttachments } from './form/contentTypes';
import { interfaceLanguageOf } from './form/interfaceLanguage';
import { IdentityFields } from './IdentityFields';
import { VisualInspectPanel } from './inspect/VisualInspectPanel';
import { LabelledField } from './LabelledField';
import { MatchingFields } from './MatchingFields';
import { SnippetTextSection } from './SnippetTextSection';
import type { SnippetEditorProps } from './types';
import { useSnippetEditor } from './useSnippetEditor';

// The dialog in which a snippet is created, edited or completed from a prepared draft.
export default function SnippetEditor(props: SnippetEditorProps) {
  const { groups, onClose, t } = props;
  const editor = useSnippetEditor(props);
  const { form, updateForm, attachments, inspectPanel } = editor;
  const closing = useCloseGuard(editor.hasUnsavedChanges, onClose);

  if (editor.loading) {
    return <EditorLoadingPlaceholder message={t('loadingEditor')} closeLabel={t('close')} onClose={onClose} />;
  }

  const groupName = groups.find((group) => group.uuid === form.groupId)?.name;
  return (
    <div className="modal-overlay">
      <div
        className="modal snippet-editor"
        role="dialog"
        aria-modal="true"
        aria-labelledby="snippet-editor-title"
        onClickCapture={() => playSound('click_001.ogg')}
      >
        <EditorHeader
          editing={editor.mode === 'edit'}
          isFavorite={form.isFavorite}
          onToggleFavorite={() => updateForm({ isFavorite: !form.isFavorite })}
          onClose={closing.requestClose}
          t={t}
        />
        <div className="modal-body snippet-editor-body">
          <IdentityFields form={form} groups={groups} updateForm={updateForm} t={t} />
          <ContentTypePicker value={form.contentType} groupName={groupName} onChange={editor.changeContentType} />
          {needsText(form.contentType) && (
            <SnippetTextSection
              form={form}
              setText={editor.setText}
              textareaRef={editor.textareaRef}
              onRichInserter={editor.onRichInserter}
              insertVariable={editor.insertVariable}
              onOpenInspect={() => editor.openInspect()}
              language={interfaceLanguageOf(t)}
              t={t}
            />
          )}
          <VisualInspectPanel
            open={inspectPanel.open}
            initialUrl={inspectPanel.url}
            initialSelector={inspectPanel.selector}
            t={t}
            onInsert={editor.insertInspected}
            onClose={editor.closeInspect}
          />
          {takesAttachments(form.contentType) && <AttachmentList attachments={attachments} />}
          <LabelledField label="Description">
            <input
              className="input"
              value={form.description}
              placeholder={t('optionalDescription')}
              onChange={(event) => updateForm({ description: event.target.value })}
            />
          </LabelledField>
          <MatchingFields form={form} updateForm={updateForm} t={t} />
        </div>
        <EditorFooter
          editing={editor.mode === 'edit'}
          saving={editor.saving}
          onDelete={() => void editor.deleteSnippet()}
          onCancel={closing.requestClose}
          onSave={() => void editor.save()}
          t={t}
        />
        {closing.asking && (
          <DiscardChangesDialog onKeepEditing={closing.keepEditing} onDiscard={closing.discard} t={t} />
        )}
      </div>
    </div>
  );
}
