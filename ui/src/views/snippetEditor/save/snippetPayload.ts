import type { EditorForm } from '../form/editorForm';
import type { AttachmentItem, SnippetDraft } from '../types';

// The arguments of the create and update commands, built from the form.

// [stored name, path of the staged copy]
export type StagedAttachment = [string, string];

const orNull = (text: string) => (text === '' ? null : text);
const attachmentJson = (items: readonly AttachmentItem[]) => (items.length === 0 ? null : JSON.stringify(items));

export function addSnippetArgs(form: EditorForm, items: readonly AttachmentItem[], staged: readonly StagedAttachment[]) {
  return {
    keyword: form.keyword.trim(),
    snippetText: form.text,
    name: form.name,
    description: form.description,
    groupId: orNull(form.groupId),
    aiGenerated: false,
    imageData: null,
    contentType: form.contentType,
    fileData: null,
    filePath: null,
    fileType: null,
    appWhitelist: orNull(form.appWhitelist),
    appBlacklist: orNull(form.appBlacklist),
    hotkey: orNull(form.hotkey),
    isFavorite: form.isFavorite,
    fileBytes: null,
    attachments: attachmentJson(items),
    attachmentPaths: staged,
  };
}

// `now` is the page's current time as ISO 8601 UTC text with milliseconds.
export function updateSnippetArgs(
  form: EditorForm,
  items: readonly AttachmentItem[],
  staged: readonly StagedAttachment[],
  stored: SnippetDraft,
  uuid: string,
  now: string,
) {
  const attachments = attachmentJson(items);
  return {
    snippet: {
      enabled: true,
      created_at: now,
      ai_generated: false,
      last_used_at: null,
      image_data: null,
      ...stored,
      uuid,
      keyword: form.keyword.trim(),
      name: form.name,
      snippet: form.text,
      description: form.description,
      group_id: orNull(form.groupId),
      matching_mode: form.matchingMode,
      case_sensitivity: form.caseSensitivity,
      modified_at: now,
      content_type: form.contentType,
      file_data: null,
      file_path: null,
      file_type: null,
      app_whitelist: orNull(form.appWhitelist),
      app_blacklist: orNull(form.appBlacklist),
      hotkey: orNull(form.hotkey),
      is_favorite: form.isFavorite,
      attachments,
    },
    imageData: null,
    fileData: null,
    filePath: null,
    fileType: null,
    fileBytes: null,
    attachments,
    attachmentPaths: staged,
  };
}
