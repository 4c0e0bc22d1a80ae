// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { AUDIO_EXTENSIONS, formatFileSize, formatFileSizeLimit, getFileCategory, getMaxFileSize, getMimeType, IMAGE_EXTENSIONS, VIDEO_EXTENSIONS } from './fileKinds';

describe('file kinds', () => {
  it('has the three extension sets of their stated sizes', () => {
    expect([IMAGE_EXTENSIONS.length, AUDIO_EXTENSIONS.length, VIDEO_EXTENSIONS.length]).toEqual([27, 22, 26]);
  });

  it.each([
    ['PNG', 'image'],
    ['ogg', 'audio'],
    ['MKV', 'video'],
    ['txt', undefined],
  ])('files %s under %s', (extension, category) => {
    expect(getFileCategory(extension)).toBe(category);
  });

  it.each([
    ['Audio', 52428800, '50 MB'],
    ['VideoWithText', 104857600, '100 MB'],
    ['Custom', 104857600, '100 MB per file'],
    ['RichText', 10485760, '10 MB'],
  ])('limits a %s snippet to %i bytes', (contentType, bytes, text) => {
    expect(getMaxFileSize(contentType)).toBe(bytes);
    expect(formatFileSizeLimit(contentType)).toBe(text);
  });

  it.each([
    [1023, '1023 B'],
    [1024, '1.0 KB'],
    [1048575, '1024.0 KB'],
    [1048576, '1.0 MB'],
  ])('formats %i bytes', (bytes, text) => {
    expect(formatFileSize(bytes)).toBe(text);
  });

  it('maps extensions to MIME types, case-insensitively, and knows nothing else', () => {
    expect(getMimeType('JPG')).toBe('image/jpeg');
    expect(getMimeType('hevc')).toBe('video/mp4');
    expect(getMimeType('exe')).toBeUndefined();
    expect(getMimeType('constructor')).toBeUndefined();
  });
});
