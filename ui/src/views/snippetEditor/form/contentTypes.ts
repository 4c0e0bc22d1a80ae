import type { ContentType } from '../types';

// The snippet content types as the editor offers them, and what each one needs.

export interface ContentTypeChoice {
  value: ContentType;
  label: string;
}

export const TEXT_AND_ATTACHMENT_TYPES: readonly ContentTypeChoice[] = [
  { value: 'Text', label: '📝 Text' },
  { value: 'Image', label: '🖼️ Image' },
  { value: 'Both', label: '📝🖼️ Both' },
  { value: 'File', label: '📎 File' },
  { value: 'TextWithFile', label: '📝📎 Text+File' },
  { value: 'RichText', label: '📋 Rich Text' },
];

export const MEDIA_TYPES: readonly ContentTypeChoice[] = [
  { value: 'Audio', label: '🎵 Audio' },
  { value: 'Video', label: '🎬 Video' },
  { value: 'AudioWithText', label: '📝🎵 Text+Audio' },
  { value: 'VideoWithText', label: '📝🎬 Text+Video' },
  { value: 'Custom', label: '🎨 Custom' },
];

const CUSTOM_ONLY = MEDIA_TYPES.filter((choice) => choice.value === 'Custom');

const TEXT_TYPES: ReadonlySet<ContentType> = new Set([
  'Text',
  'Both',
  'TextWithFile',
  'AudioWithText',
  'VideoWithText',
  'RichText',
  'Custom',
]);
const TEXT_THEN_ATTACHMENT_TYPES: ReadonlySet<ContentType> = new Set([
  'Both',
  'TextWithFile',
  'AudioWithText',
  'VideoWithText',
]);
const AI_COMPANION_GROUP_NAMES: ReadonlySet<string> = new Set(['ai companion', 'ai-companion', 'ai prompts', 'ai prompt']);

export const needsText = (type: ContentType) => TEXT_TYPES.has(type);
export const pastesTextFirst = (type: ContentType) => TEXT_THEN_ATTACHMENT_TYPES.has(type);
export const takesAttachments = (type: ContentType) => type !== 'Text' && type !== 'RichText';

// The companion's groups hold prompts, which are always Custom snippets among the media types.
export function mediaTypesForGroup(groupName: string | undefined): readonly ContentTypeChoice[] {
  return groupName !== undefined && AI_COMPANION_GROUP_NAMES.has(groupName.toLowerCase()) ? CUSTOM_ONLY : MEDIA_TYPES;
}

const ALL_TYPES: ReadonlySet<string> = new Set([...TEXT_AND_ATTACHMENT_TYPES, ...MEDIA_TYPES].map((c) => c.value));

export function contentTypeOf(value: unknown): ContentType {
  return typeof value === 'string' && ALL_TYPES.has(value) ? (value as ContentType) : 'Text';
}
