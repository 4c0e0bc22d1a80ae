// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { draftForOpenedFiles } from './fileOpenDraft';

describe('draftForOpenedFiles', () => {
  it.each([
    ['/home/ann/Pictures/Holiday.PNG', { name: 'Holiday.PNG', file_type: 'png', content_type: 'Image' }],
    ['C:\\Users\\ann\\voice.m4a', { name: 'voice.m4a', file_type: 'm4a', content_type: 'Audio' }],
    ['/tmp/clip.webm', { name: 'clip.webm', file_type: 'webm', content_type: 'Video' }],
    ['/home/ann/report.pdf', { name: 'report.pdf', file_type: 'pdf', content_type: 'File' }],
    ['/home/ann/Makefile', { name: 'Makefile', file_type: '', content_type: 'File' }],
    ['/home/ann/folder/', { name: 'file', file_type: '', content_type: 'File' }],
  ])('one file %s opens a draft of its kind', (path, expected) => {
    expect(draftForOpenedFiles([path], 1000)).toEqual({ ...expected, file_path: path });
  });

  it('several files become one "Custom" draft with the attachments in the order given', () => {
    const draft = draftForOpenedFiles(['/a/photo.jpg', 'C:\\b\\notes'], 1700000000000);
    expect(draft).toMatchObject({ content_type: 'Custom', name: '2 files' });
    expect(JSON.parse(draft!.attachments as string)).toEqual([
      {
        id: 'open-with-1700000000000-0',
        type: 'image',
        file_name: 'photo.jpg',
        file_type: 'jpg',
        file_path: '/a/photo.jpg',
        image_data: null,
        file_size: null,
        order: 0,
      },
      {
        id: 'open-with-1700000000000-1',
        type: 'file',
        file_name: 'notes',
        file_type: '',
        file_path: 'C:\\b\\notes',
        image_data: null,
        file_size: null,
        order: 1,
      },
    ]);
  });

  it.each([[[]], [undefined], [null], ['/a/b.txt']])('does nothing for %j', (paths) => {
    expect(draftForOpenedFiles(paths, 1)).toBeNull();
  });
});
