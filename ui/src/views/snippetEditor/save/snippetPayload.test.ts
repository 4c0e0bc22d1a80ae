// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { formFromSnippet } from '../form/editorForm';
import type { AttachmentItem } from '../types';
import { addSnippetArgs, updateSnippetArgs } from './snippetPayload';

const NOW = '2026-03-04T05:06:07.089Z';
const ITEM: AttachmentItem = {
  id: 'att-1',
  type: 'image',
  file_name: 'a.png',
  file_type: 'png',
  file_path: null,
  image_data: 'data:image/png;base64,AA',
  file_size: 1,
  order: 0,
};
const FORM = {
  ...formFromSnippet(null),
  keyword: '  //sig  ',
  name: ' Signature ',
  description: ' ends mail ',
  text: 'Regards',
  contentType: 'Both' as const,
};

describe('create arguments', () => {
  it('trim only the keyword and send empty choices as null', () => {
    expect(addSnippetArgs(FORM, [], [])).toEqual({
      keyword: '//sig',
      snippetText: 'Regards',
      name: ' Signature ',
      description: ' ends mail ',
      groupId: null,
      aiGenerated: false,
      imageData: null,
      contentType: 'Both',
      fileData: null,
      filePath: null,
      fileType: null,
      appWhitelist: null,
      appBlacklist: null,
      hotkey: null,
      isFavorite: false,
      fileBytes: null,
      attachments: null,
      attachmentPaths: [],
    });
  });

  it('carry the list as JSON text and the staged copies as pairs', () => {
    const staged: [string, string][] = [['att-1_a.png', '/staging/x']];
    const form = { ...FORM, groupId: 'g1', appWhitelist: 'code.exe, ', isFavorite: true };
    expect(addSnippetArgs(form, [ITEM], staged)).toMatchObject({
      groupId: 'g1',
      appWhitelist: 'code.exe, ',
      isFavorite: true,
      attachments: JSON.stringify([ITEM]),
      attachmentPaths: staged,
    });
  });
});

describe('update arguments', () => {
  const STORED = {
    uuid: 's1',
    keyword: 'old',
    created_at: '2020-01-01T00:00:00Z',
    enabled: false,
    usage_count: 7,
    image_data: 'data:image/png;base64,AA',
    file_path: '/old/file.png',
    file_data: 'AAAA',
    file_type: 'png',
    hotkey: 'Ctrl+1',
  };

  it('keep what the form does not show and replace what it does', () => {
    const form = { ...formFromSnippet(STORED), keyword: ' new ', text: 'T' };
    const args = updateSnippetArgs(form, [ITEM], [], STORED, 's1', NOW);
    expect(args.snippet).toMatchObject({
      uuid: 's1',
      keyword: 'new',
      snippet: 'T',
      created_at: '2020-01-01T00:00:00Z',
      enabled: false,
      usage_count: 7,
      ai_generated: false,
      last_used_at: null,
      modified_at: NOW,
      file_data: null,
      file_path: null,
      file_type: null,
      hotkey: 'Ctrl+1',
      attachments: JSON.stringify([ITEM]),
    });
    expect(args).toMatchObject({ imageData: null, fileData: null, filePath: null, fileType: null, fileBytes: null });
    expect(args.attachmentPaths).toEqual([]);
  });

  it('fill in what a record without those fields lacks, and store no list when it is empty', () => {
    const args = updateSnippetArgs({ ...FORM }, [], [], { uuid: 's2' }, 's2', NOW);
    expect(args.snippet).toMatchObject({ enabled: true, created_at: NOW, image_data: null, attachments: null });
    expect(args.attachments).toBeNull();
  });
});
