import { invoke } from '../../bridge';
import type { SnippetRecord } from '../frame/frameState';
import { parseMetadataReply } from '../snippetEditor/metadata/snippetMetadata';

// A snippet drafted from a clipboard entry: its name, keyword, description and group proposed by
// the local model, each falling back to a default when the model gives none.

export interface DraftFields {
  name: string;
  keyword: string;
  description: string;
  group: string;
}

export const DRAFT_DEFAULTS: DraftFields = {
  name: 'Draft',
  keyword: '!draft',
  description: 'Drafted snippet',
  group: 'Uncategorized',
};

const given = (value: string | undefined) => (value !== undefined && value.trim() !== '' ? value : undefined);

// The fields of the model's reply (the text from its first "{" to its last "}", parsed); the
// defaults for what it lacks, or for all of them when it does not parse.
export function draftFields(reply: unknown): DraftFields {
  const parsed = typeof reply === 'string' ? parseMetadataReply(reply) : null;
  return {
    name: given(parsed?.title) ?? DRAFT_DEFAULTS.name,
    keyword: given(parsed?.keyword) ?? DRAFT_DEFAULTS.keyword,
    description: given(parsed?.description) ?? DRAFT_DEFAULTS.description,
    group: given(parsed?.group) ?? DRAFT_DEFAULTS.group,
  };
}

interface GroupRow {
  uuid: string;
  name: string;
}

// The uuid of the group named like the proposal, ignoring case; none when no group has that name.
async function groupIdNamed(name: string): Promise<string | undefined> {
  try {
    const groups = (await invoke<GroupRow[] | null>('get_groups')) ?? [];
    const wanted = name.toLowerCase();
    return groups.find((group) => group.name.toLowerCase() === wanted)?.uuid;
  } catch {
    return undefined;
  }
}

// The model is asked only while its server is online; a failed request drafts with the defaults.
export async function draftFromContent(content: string, modelOnline: boolean): Promise<SnippetRecord> {
  let reply: unknown = null;
  if (modelOnline) {
    try {
      reply = await invoke<string>('generate_snippet_metadata', { content });
    } catch (error) {
      console.warn('[ClipboardPage] Snippet metadata generation failed:', error);
    }
  }
  const fields = draftFields(reply);
  const draft: SnippetRecord = {
    snippet: content,
    name: fields.name,
    keyword: fields.keyword,
    description: fields.description,
    content_type: 'Text',
  };
  const groupId = await groupIdNamed(fields.group);
  if (groupId !== undefined) draft.group_id = groupId;
  return draft;
}
