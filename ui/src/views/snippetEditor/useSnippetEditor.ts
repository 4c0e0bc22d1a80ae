import type { Editor } from '@tiptap/react';
import { useCallback, useEffect, useRef, useState } from 'react';
import { invoke } from '../../bridge';
import { useAttachments } from './attachments/useAttachments';
import { attachmentsOfRecord } from './attachments/legacyAttachments';
import { usePreparedFiles } from './attachments/usePreparedFiles';
import { editModeOf, formFromSnippet, type EditorForm } from './form/editorForm';
import { inspectVariableText } from './inspect/inspectVariableText';
import { useInsertVariable } from './insertion/useInsertVariable';
import { useAutoMetadata } from './metadata/useAutoMetadata';
import { saveSnippet } from './save/saveSnippet';
import { saveRefusal } from './save/textChecks';
import { loadRichTextEditor } from './richText/loadRichTextEditor';
import { richEditorContent } from './richText/plainToHtml';
import type { ContentType, InspectedSelection, SnippetDraft, SnippetEditorProps } from './types';
import { useEditorWindowEvents } from './useEditorWindowEvents';
import { useSaveShortcut } from './useSaveShortcut';
import { useSnippetDetail } from './useSnippetDetail';

export interface InspectPanelState {
  open: boolean;
  url: string;
  selector: string;
}

const CLOSED_PANEL: InspectPanelState = { open: false, url: '', selector: '' };

// The editor's state and operations; the dialog only lays them out.
export function useSnippetEditor({ snippet, onSave, showToast, t }: SnippetEditorProps) {
  const mode = editModeOf(snippet);
  const uuid = mode === 'edit' ? (snippet!.uuid as string) : null;
  const [form, setForm] = useState<EditorForm>(() => formFromSnippet(snippet));
  useEffect(() => {
    if (snippet?.content_type === 'RichText') void loadRichTextEditor().catch(() => undefined);
  }, [snippet]);
  const latestForm = useRef(form);
  latestForm.current = form;
  const [stored, setStored] = useState<SnippetDraft | null>(null);
  const [saving, setSaving] = useState(false);
  const savingNow = useRef(false);
  const [inspectPanel, setInspectPanel] = useState<InspectPanelState>(CLOSED_PANEL);
  const textareaRef = useRef<HTMLTextAreaElement | null>(null);
  const richEditorRef = useRef<Editor | null>(null);
  const attachments = useAttachments(form.contentType, showToast);
  const latestAttachments = useRef(attachments);
  latestAttachments.current = attachments;

  const updateForm = useCallback((change: Partial<EditorForm>) => {
    latestForm.current = { ...latestForm.current, ...change };
    setForm(latestForm.current);
  }, []);
  const setText = useCallback((text: string) => updateForm({ text }), [updateForm]);
  // From Rich Text on, the text is the rich editor's HTML; plain text enters it as paragraphs.
  const changeContentType = useCallback(
    (contentType: ContentType) =>
      updateForm(
        contentType === 'RichText' ? { contentType, text: richEditorContent(latestForm.current.text) } : { contentType },
      ),
    [updateForm],
  );

  const loading = useSnippetDetail(uuid, showToast, (record) => {
    setStored(record);
    updateForm(formFromSnippet(record));
    attachments.replaceItems(attachmentsOfRecord(record));
  });

  useAutoMetadata(mode === 'prepared' && snippet?._autoGenerateMetadata === true, form.text, updateForm, showToast);
  usePreparedFiles(mode === 'prepared' ? snippet! : null, attachments.addPaths);

  const insertVariable = useInsertVariable({
    richText: form.contentType === 'RichText',
    textareaRef,
    richEditorRef,
    text: () => latestForm.current.text,
    setText,
  });

  const onRichEditor = useCallback((editor: Editor | null) => {
    richEditorRef.current = editor;
  }, []);

  const openInspect = useCallback((url = '', selector = '') => setInspectPanel({ open: true, url, selector }), []);
  const closeInspect = useCallback(() => setInspectPanel(CLOSED_PANEL), []);
  const insertInspected = useCallback(
    ({ url, selector, content }: InspectedSelection) => insertVariable(inspectVariableText(url, selector), content),
    [insertVariable],
  );

  useEditorWindowEvents({
    onFilesDropped: (paths) => void attachments.addDropped(paths),
    onEditInspectVariable: ({ url, selector }) => openInspect(url, selector),
  });

  const save = useCallback(async () => {
    if (savingNow.current) return;
    const refusal = saveRefusal(latestForm.current);
    if (refusal) {
      showToast(t(refusal), 'error');
      return;
    }
    savingNow.current = true;
    setSaving(true);
    try {
      const { items, pending } = latestAttachments.current;
      const base = uuid === null ? null : { uuid, record: stored ?? snippet ?? {} };
      onSave(await saveSnippet({ form: latestForm.current, items, pending, stored: base }));
    } catch (error) {
      showToast(error, 'error');
    } finally {
      savingNow.current = false;
      setSaving(false);
    }
  }, [onSave, showToast, snippet, stored, t, uuid]);

  useSaveShortcut(() => void save());

  const deleteSnippet = useCallback(async () => {
    if (uuid === null) return;
    try {
      await invoke('delete_snippet_cmd', { uuid });
      onSave({ uuid });
    } catch (error) {
      showToast(error, 'error');
    }
  }, [onSave, showToast, uuid]);

  return {
    mode,
    loading,
    form,
    updateForm,
    setText,
    changeContentType,
    attachments,
    saving,
    save,
    deleteSnippet,
    textareaRef,
    onRichEditor,
    insertVariable,
    inspectPanel,
    openInspect,
    closeInspect,
    insertInspected,
  };
}
