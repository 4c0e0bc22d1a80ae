import { useCallback, useEffect, useRef, useState } from 'react';
import { invoke } from '../../bridge';
import { useAttachments } from './attachments/useAttachments';
import { attachmentsOfRecord } from './attachments/legacyAttachments';
import { usePreparedFiles } from './attachments/usePreparedFiles';
import { useUserAttachments } from './attachments/useUserAttachments';
import { editModeOf, formFromSnippet, sameForm, type EditorForm } from './form/editorForm';
import { inspectVariableText } from './inspect/inspectVariableText';
import { useInsertVariable } from './insertion/useInsertVariable';
import { useAutoMetadata } from './metadata/useAutoMetadata';
import { saveSnippet } from './save/saveSnippet';
import { saveRefusal } from './save/textChecks';
import { loadRichTextEditor } from './richText/loadRichTextEditor';
import { richEditorContent } from './richText/plainToHtml';
import type { ContentType, InsertVariable, InspectedSelection, SnippetDraft, SnippetEditorProps } from './types';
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
  // What the editor opened with: the form differs from it, or the user changed the attachments,
  // while there are unsaved changes.
  const openedWith = useRef(form);
  const attachmentsChanged = useRef(false);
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
  const richInsertRef = useRef<InsertVariable | null>(null);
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
    openedWith.current = formFromSnippet(record);
    updateForm(openedWith.current);
    attachments.replaceItems(attachmentsOfRecord(record));
  });

  useAutoMetadata(mode === 'prepared' && snippet?._autoGenerateMetadata === true, form.text, updateForm, showToast);
  usePreparedFiles(mode === 'prepared' ? snippet! : null, attachments.addPaths);

  const insertVariable = useInsertVariable({
    richText: form.contentType === 'RichText',
    textareaRef,
    richInsertRef,
    text: () => latestForm.current.text,
    setText,
  });

  const onRichInserter = useCallback((insert: InsertVariable | null) => {
    richInsertRef.current = insert;
  }, []);

  const openInspect = useCallback((url = '', selector = '') => setInspectPanel({ open: true, url, selector }), []);
  const closeInspect = useCallback(() => setInspectPanel(CLOSED_PANEL), []);
  const insertInspected = useCallback(
    ({ url, selector, content }: InspectedSelection) => insertVariable(inspectVariableText(url, selector), content),
    [insertVariable],
  );

  const userAttachments = useUserAttachments(attachments, () => {
    attachmentsChanged.current = true;
  });
  const hasUnsavedChanges = useCallback(
    () => attachmentsChanged.current || !sameForm(latestForm.current, openedWith.current),
    [],
  );

  useEditorWindowEvents({
    onFilesDropped: (paths) => void userAttachments.addDropped(paths),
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
    attachments: userAttachments,
    hasUnsavedChanges,
    saving,
    save,
    deleteSnippet,
    textareaRef,
    onRichInserter,
    insertVariable,
    inspectPanel,
    openInspect,
    closeInspect,
    insertInspected,
  };
}
