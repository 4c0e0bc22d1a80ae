import { invoke } from '../../../bridge';
import { trackUiAnalytics } from '../../../services/analytics/trackUiAnalytics';
import { text, type Payload } from './actionProposal';

// Saving a proposed snippet: its keyword (checked against the library), its group (found by name
// or created; the companion's own prompt groups are never a target) and its attachment.

export interface CardAttachment {
  type: string;
  name: string;
  mimeType?: string;
  dataUrl?: string;
}

export interface SnippetDraft {
  keyword: string;
  name: string;
  description: string;
  group: string;
  text: string;
  contentType: string;
}

interface GroupRecord {
  uuid: string;
  name: string;
}

const PROMPT_GROUP_MARKERS = ['ai companion', 'ai prompt'];
const NAME_LIMIT = 40;

export const keywordTakenText = (keyword: string) =>
  `Are you sure? The keyword '${keyword}' has already been used for another snippet.`;

function nameFromText(snippetText: string): string {
  const line = snippetText
    .split('\n')
    .map((candidate) => candidate.trim())
    .find((candidate) => candidate !== '');
  return line ? Array.from(line).slice(0, NAME_LIMIT).join('') : 'AI Snippet';
}

export function snippetDraft(data: Payload): SnippetDraft {
  const snippetText = text(data, 'snippet', 'snippet_text', 'text', 'content') ?? '';
  return {
    keyword: text(data, 'keyword') || '//new',
    name: text(data, 'name', 'title') || nameFromText(snippetText),
    description: text(data, 'description') ?? '',
    group: text(data, 'group', 'group_name') ?? '',
    text: snippetText,
    contentType: text(data, 'content_type', 'contentType') || 'Text',
  };
}

// The clipboard card's "Save as Snippet": its own defaults.
export function clipboardSnippetDraft(title: string | undefined, data: Payload): SnippetDraft {
  return {
    keyword: text(data, 'keyword') || '//snip',
    name: title || 'Generated Snippet',
    description: text(data, 'description') || 'AI Created Snippet',
    group: text(data, 'group') ?? '',
    text: text(data, 'snippet', 'content', 'snippet_text') ?? '',
    contentType: 'Text',
  };
}

const isPromptGroup = (name: string) => PROMPT_GROUP_MARKERS.some((marker) => name.toLowerCase().includes(marker));

async function groupIdFor(name: string): Promise<string | null> {
  const wanted = name.trim();
  if (!wanted || isPromptGroup(wanted)) return null;
  const groups = (await invoke<GroupRecord[]>('get_groups')) ?? [];
  const found = groups.find((group) => String(group.name ?? '').toLowerCase() === wanted.toLowerCase());
  if (found) return found.uuid;
  const created = await invoke<GroupRecord>('add_group_cmd', { name: wanted, description: 'Auto-generated group' });
  return created?.uuid ?? null;
}

async function keywordInUse(keyword: string): Promise<boolean> {
  const summaries = (await invoke<{ keyword?: unknown }[]>('get_snippet_summaries')) ?? [];
  return summaries.some((summary) => summary.keyword === keyword);
}

// An image attachment goes with the snippet as its image; other files stay with the chat.
function attachmentArgs(attachment: CardAttachment | undefined) {
  const image = attachment?.type === 'image' && attachment.dataUrl ? attachment.dataUrl : null;
  return { imageData: image, fileBytes: null, filePath: null, fileType: null };
}

// The new snippet's uuid; null when the user kept the keyword's other snippet.
export async function saveSnippetDraft(
  draft: SnippetDraft,
  attachment: CardAttachment | undefined,
  confirmReuse: (message: string) => Promise<boolean>,
): Promise<string | null> {
  if ((await keywordInUse(draft.keyword)) && !(await confirmReuse(keywordTakenText(draft.keyword)))) return null;
  const groupId = await groupIdFor(draft.group);
  const created = await invoke<{ uuid?: string }>('add_snippet', {
    keyword: draft.keyword,
    snippetText: draft.text,
    name: draft.name,
    description: draft.description,
    groupId,
    aiGenerated: true,
    contentType: draft.contentType,
    ...attachmentArgs(attachment),
  });
  const uuid = created?.uuid ?? '';
  void trackUiAnalytics({
    feature: 'ai_chat',
    action: 'ai_response_inserted',
    surface: 'ai_chat',
    characterCount: Array.from(draft.text).length,
    sourceNamespace: 'snippet',
    sourceIdentifier: uuid,
  });
  return uuid;
}
