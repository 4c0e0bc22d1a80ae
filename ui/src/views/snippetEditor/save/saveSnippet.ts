import { invoke } from '../../../bridge';
import type { EditorForm } from '../form/editorForm';
import type { AttachmentItem, SnippetDraft } from '../types';
import { addSnippetArgs, updateSnippetArgs, type StagedAttachment } from './snippetPayload';

// Stores the form: first the bytes of the files added since opening, one after another, then the
// snippet. A failure is thrown unchanged; nothing of the form is given up, so the next save stages
// the files again.

export interface SaveInput {
  form: EditorForm;
  items: readonly AttachmentItem[];
  pending: ReadonlyMap<string, Uint8Array>;
  // The stored snippet being edited, as loaded; absent for a new or prepared one.
  stored: { uuid: string; record: SnippetDraft } | null;
}

async function stageAll(pending: ReadonlyMap<string, Uint8Array>): Promise<StagedAttachment[]> {
  const staged: StagedAttachment[] = [];
  for (const [key, bytes] of pending) {
    staged.push([key, await invoke<string>('stage_attachment_bytes', bytes)]);
  }
  return staged;
}

export async function saveSnippet({ form, items, pending, stored }: SaveInput): Promise<SnippetDraft> {
  const staged = await stageAll(pending);
  if (stored) {
    const now = new Date().toISOString();
    await invoke('update_snippet_cmd', updateSnippetArgs(form, items, staged, stored.record, stored.uuid, now));
    return { ...stored.record, uuid: stored.uuid };
  }
  return (await invoke<SnippetDraft>('add_snippet', addSnippetArgs(form, items, staged))) ?? {};
}
