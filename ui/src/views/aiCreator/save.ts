import { invoke } from '../../bridge';
import { attachmentItems, contentTypeFor, type Attachment } from './attachments';

export interface SnippetDraft {
  name: string;
  keyword: string;
  description: string;
  groupId: string;
  content: string;
}

// Stages every attachment's bytes, then creates the snippet with them as an AI-made snippet.
export async function saveDraft(draft: SnippetDraft, attachments: readonly Attachment[]): Promise<void> {
  const attachmentPaths: [string, string][] = [];
  for (const attachment of attachments) {
    const staged = await invoke<string>('stage_attachment_bytes', attachment.bytes);
    attachmentPaths.push([`${attachment.id}_${attachment.name}`, staged]);
  }
  const only = attachments.length === 1 ? attachments[0] : undefined;
  await invoke('add_snippet', {
    keyword: draft.keyword || 'ai-snippet',
    name: draft.name || 'AI Snippet',
    description: draft.description,
    groupId: draft.groupId || null,
    snippetText: draft.content,
    aiGenerated: true,
    contentType: contentTypeFor(attachments),
    fileBytes: null,
    filePath: only?.path ?? null,
    fileType: only?.fileType || null,
    attachments: attachments.length > 0 ? JSON.stringify(attachmentItems(attachments)) : null,
    attachmentPaths: attachments.length > 0 ? attachmentPaths : null,
  });
}
