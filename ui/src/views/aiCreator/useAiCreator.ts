import { useCallback, useRef, useState } from 'react';
import { getCurrentWindow, invoke } from '../../bridge';
import type { ShowToast } from '../../services/toast';
import { classifyAiError, reportError } from '../../utils/apiError';
import { mergeAttachments, type Attachment } from './attachments';
import { generationInput, requestMetadata } from './generation';
import { fetchGroupOptions } from './groups';
import { derivedProposal, proposalFromAnswer, type GroupOption } from './metadata';
import { saveDraft } from './save';

export type Phase = 'initial' | 'generating' | 'editing';

export interface CreatorForm {
  prompt: string;
  content: string;
  name: string;
  keyword: string;
  groupId: string;
  description: string;
}

export const EMPTY_FORM: CreatorForm = { prompt: '', content: '', name: '', keyword: '', groupId: '', description: '' };
export const GENERATION_FAILED_TEXT = 'Metadata generation timed out or failed, you can enter details manually';
export const SAVED_TEXT = 'Snippet saved successfully';

const isDraft = (form: CreatorForm) =>
  [form.prompt, form.content, form.name, form.keyword, form.description].some((text) => text.trim() !== '');

// The creator's state: the phase, the form, the attachments and the running generation or save.
export function useAiCreator(showToast: ShowToast) {
  const [phase, setPhase] = useState<Phase>('initial');
  const [form, setForm] = useState<CreatorForm>(EMPTY_FORM);
  const [attachments, setAttachments] = useState<Attachment[]>([]);
  const [saving, setSaving] = useState(false);
  const [groups, setGroups] = useState<GroupOption[]>([]);
  // Replaced by every reset, so that a generation answering afterwards is ignored.
  const requestToken = useRef(0);
  const latestGroups = useRef(groups);
  latestGroups.current = groups;

  const setField = useCallback((field: keyof CreatorForm, value: string) => {
    setForm((current) => ({ ...current, [field]: value }));
  }, []);

  const loadGroups = useCallback(async () => {
    try {
      setGroups(await fetchGroupOptions());
    } catch (error) {
      reportError(error, showToast, 'Load groups');
    }
  }, [showToast]);

  const reset = useCallback(() => {
    requestToken.current += 1;
    setPhase('initial');
    setForm(EMPTY_FORM);
    setAttachments([]);
  }, []);

  const close = useCallback(async () => {
    reset();
    try {
      await invoke('hide_ai_creator_menu');
    } catch (error) {
      console.error('Failed to hide the AI snippet creator:', error);
      await getCurrentWindow()
        .hide()
        .catch(() => undefined);
    }
  }, [reset]);

  const addAttachments = useCallback(
    (offered: Attachment[]) => {
      if (offered.length === 0) return;
      setAttachments((current) => mergeAttachments(current, offered));
      showToast(`${offered.length} file(s) attached`, 'success');
    },
    [showToast],
  );

  const removeAttachment = useCallback((id: string) => {
    setAttachments((current) => current.filter((attachment) => attachment.id !== id));
  }, []);

  const submit = useCallback(async () => {
    if (phase !== 'initial') return;
    if (form.prompt.trim() === '' && attachments.length === 0) return;
    const token = ++requestToken.current;
    setPhase('generating');
    const { baseText, question } = generationInput(form.prompt, attachments);
    setForm((current) => ({ ...current, content: baseText }));
    try {
      const answer = await requestMetadata(question);
      if (token !== requestToken.current) return;
      const proposal = proposalFromAnswer(answer, baseText, latestGroups.current);
      setForm((current) => ({ ...current, ...proposal }));
    } catch (error) {
      if (token !== requestToken.current) return;
      console.error('Failed to generate metadata:', error);
      setForm((current) => ({ ...current, ...derivedProposal(baseText, latestGroups.current) }));
      const classification = classifyAiError(error);
      showToast(classification.isLimitError ? classification.userMessage : GENERATION_FAILED_TEXT, 'error');
    }
    setPhase('editing');
  }, [phase, form.prompt, attachments, showToast]);

  const save = useCallback(async () => {
    setSaving(true);
    try {
      const { name, keyword, description, groupId, content } = form;
      await saveDraft({ name, keyword, description, groupId, content }, attachments);
    } catch (error) {
      console.error('Save error:', error);
      showToast(error, 'error');
      return;
    } finally {
      setSaving(false);
    }
    showToast(SAVED_TEXT, 'success');
    await close();
  }, [form, attachments, showToast, close]);

  return {
    phase,
    form,
    attachments,
    saving,
    groups,
    dirty: isDraft(form),
    setField,
    loadGroups,
    reset,
    close,
    addAttachments,
    removeAttachment,
    submit,
    save,
  };
}

export type AiCreator = ReturnType<typeof useAiCreator>;
