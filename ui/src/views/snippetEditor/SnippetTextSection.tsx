import type { Editor } from '@tiptap/react';
import { lazy, Suspense, type RefObject } from 'react';
import type { Translator } from '../../i18n';
import { pastesTextFirst } from './form/contentTypes';
import { loadRichTextEditor } from './richText/loadRichTextEditor';
import type { EditorForm } from './form/editorForm';
import type { InsertVariable } from './types';
import { VariablesToolbar } from './variables/VariablesToolbar';

const RichTextEditor = lazy(loadRichTextEditor);

interface SnippetTextSectionProps {
  form: EditorForm;
  setText: (text: string) => void;
  textareaRef: RefObject<HTMLTextAreaElement | null>;
  onRichEditor: (editor: Editor | null) => void;
  insertVariable: InsertVariable;
  onOpenInspect: () => void;
  language: string;
  t: Translator;
}

export function SnippetTextSection(props: SnippetTextSectionProps) {
  const { form, setText, textareaRef, onRichEditor, insertVariable, onOpenInspect, language, t } = props;
  return (
    <div className="form-group snippet-text-section">
      <span className="input-label" id="snippet-text-label">
        Snippet Text
        {pastesTextFirst(form.contentType) && <span className="snippet-editor-optional"> {t('pastedFirst')}</span>}
      </span>
      <VariablesToolbar t={t} language={language} insertVariable={insertVariable} onOpenInspect={onOpenInspect} />
      {form.contentType === 'RichText' ? (
        <Suspense fallback={<div className="rich-text-loading spinner" role="status" aria-label="Loading" />}>
          <RichTextEditor initialText={form.text} onChange={setText} onEditor={onRichEditor} />
        </Suspense>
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
