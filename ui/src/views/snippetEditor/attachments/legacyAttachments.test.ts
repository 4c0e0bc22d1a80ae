// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { attachmentsOfRecord } from './legacyAttachments';

const STORED_ENTRY = {
  id: 'att-1',
  type: 'file',
  file_name: 'a.pdf',
  file_type: 'pdf',
  file_path: null,
  image_data: null,
  file_size: 3,
  order: 0,
};

const legacyFile = (fields: Record<string, unknown>) => ({
  id: 'legacy-file',
  type: 'file',
  file_name: 'file',
  file_type: 'file',
  file_path: 'file',
  image_data: null,
  file_size: null,
  order: 0,
  ...fields,
});

describe('attachments of a stored snippet', () => {
  it('keeps a stored list with entries as it is, over any old single-file field', () => {
    const record = { attachments: JSON.stringify([STORED_ENTRY]), image_data: 'data:image/png;base64,AA' };
    expect(attachmentsOfRecord(record)).toEqual([STORED_ENTRY]);
  });

  it.each([
    ['an empty list', '[]'],
    ['not a list', '{"id":"x"}'],
    ['unreadable JSON', '[{'],
    ['no list', undefined],
  ])('with %s, an inline image becomes the one entry "image.png"', (_, attachments) => {
    expect(attachmentsOfRecord({ attachments, image_data: 'data:image/png;base64,AA' })).toEqual([
      {
        id: 'legacy-img',
        type: 'image',
        file_name: 'image.png',
        file_type: 'png',
        file_path: null,
        image_data: 'data:image/png;base64,AA',
        file_size: null,
        order: 0,
      },
    ]);
  });

  it.each([
    [
      'a Windows path of an audio snippet',
      { content_type: 'AudioWithText', file_path: 'C:\\media\\talk.MP3' },
      legacyFile({ type: 'audio', file_name: 'talk.MP3', file_type: 'MP3', file_path: 'C:\\media\\talk.MP3' }),
    ],
    [
      'a video path with a stored type',
      { content_type: 'Video', file_path: '/v/clip.bin', file_type: 'mp4' },
      legacyFile({ type: 'video', file_name: 'clip.bin', file_type: 'mp4', file_path: '/v/clip.bin' }),
    ],
    [
      'an image path without a dot',
      { content_type: 'Image', file_path: '/pics/scan' },
      legacyFile({ type: 'image', file_name: 'scan', file_type: '/pics/scan', file_path: '/pics/scan' }),
    ],
    ['inline file data without a path', { content_type: 'File', file_data: 'AAAA' }, legacyFile({})],
  ])('converts %s', (_, record, expected) => {
    expect(attachmentsOfRecord(record)).toEqual([expected]);
  });

  it('gives no entry to a snippet without files', () => {
    expect(attachmentsOfRecord({ content_type: 'Text', file_path: '', image_data: null })).toEqual([]);
  });
});
