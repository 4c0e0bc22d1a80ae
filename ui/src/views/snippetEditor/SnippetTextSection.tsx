import type { RefObject } from 'react';
import type { Translator } from '../../i18n';
import { pastesTextFirst } from './form/contentTypes';
import { useRichTextEditorModule } from './richText/loadRichTextEditor';
import type { EditorForm } from './form/editorForm';
import type { InsertVariable } from './types';
import { VariablesToolbar } from './variables/VariablesToolbar';

interface SnippetTextSectionProps {
  form: EditorForm;
  setText: (text: string) => void;
  textareaRef: RefObject<HTMLTextAreaElement | null>;
  onRichInserter: (insert: InsertVariable | null) => void;
  insertVariable: InsertVariable;
  onOpenInspect: () => void;
  language: string;
  t: Translator;
}

export function SnippetTextSection(props: SnippetTextSectionProps) {
  const { form, setText, textareaRef, onRichInserter, insertVariable, onOpenInspect, language, t } = props;
  const richText = form.contentType === 'RichText';
  const RichTextEditor = useRichTextEditorModule(richText)?.default;
  return (
    <div className="form-group snippet-text-section">
      <span className="input-label" id="snippet-text-label">
        Snippet Text
        {pastesTextFirst(form.contentType) && <span className="snippet-editor-optional"> {t('pastedFirst')}</span>}
      </span>
      <VariablesToolbar t={t} language={language} insertVariable={insertVariable} onOpenInspect={onOpenInspect} />
      {richText ? (
        RichTextEditor ? (
          <RichTextEditor initialText={form.text} onChange={setText} onInserter={onRichInserter} />
        ) : (
          <div className="rich-text-loading spinner" role="status" aria-label="Loading" />
        )
      ) : (
        <textarea
          ref={textareaRef}
          className="textarea snippet-text-input"
          aria-labelledby="snippet-text-label"
          rows={10}
          value={form.text}
          placeholder={t('snippetTextPlaceholder')}
          onChange={(event) => setText(event.target.value)}
        />
      )}
    </div>
  );
}
