// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { admitFile, base64Of } from './fileAttachment';

const MIB = 1024 * 1024;
const bytesOf = (length: number) => new Uint8Array(length).map((_, index) => index % 251);

describe('admitting a file to the attachment list', () => {
  it.each([
    ['Image', 12 * MIB, 'File too large: 12.0 MB (max 10 MB)'],
    ['Text', 10 * MIB + 1, 'File too large: 10.0 MB (max 10 MB)'],
    ['Audio', 51 * MIB, 'File too large: 51.0 MB (max 50 MB)'],
    ['Custom', 101 * MIB, 'File too large: 101.0 MB (max 100 MB per file)'],
  ] as const)('refuses for %s a file of %i bytes', (contentType, size, message) => {
    expect(admitFile('/in/big.png', new Uint8Array(size), contentType, 0)).toEqual({ ok: false, message });
  });

  it.each([
    ['Image', 10 * MIB],
    ['Custom', 12 * MIB],
    ['Video', 100 * MIB],
  ] as const)('accepts for %s a file of %i bytes', (contentType, size) => {
    expect(admitFile('/in/ok.bin', new Uint8Array(size), contentType, 0).ok).toBe(true);
  });

  it.each([
    ['/docs/README', 'file', 'readme', 'README'],
    ['C:\\Users\\me\\Photo.JPG', 'image', 'jpg', 'Photo.JPG'],
    ['/music/song.flac', 'audio', 'flac', 'song.flac'],
    ['/tmp/notes.', 'file', null, 'notes.'],
  ] as const)('reads %s as a %s with the extension %s', (path, type, fileType, fileName) => {
    const admission = admitFile(path, bytesOf(4), 'Custom', 3);
    if (!admission.ok) throw new Error(admission.message);
    const { item, pendingKey } = admission.added;
    expect(item).toMatchObject({ type, file_type: fileType, file_name: fileName, file_path: null, file_size: 4, order: 3 });
    expect(item.id).toMatch(/^att-[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/);
    expect(pendingKey).toBe(`${item.id}_${fileName}`);
  });

  it('keeps images inline as data addresses and nothing else', () => {
    const bytes = bytesOf(5);
    const image = (path: string) => {
      const admission = admitFile(path, bytes, 'Custom', 0);
      return admission.ok ? admission.added.item.image_data : admission.message;
    };
    expect(image('/a.png')).toBe(`data:image/png;base64,${Buffer.from(bytes).toString('base64')}`);
    expect(image('/a.svg')).toMatch(/^data:image\/svg\+xml;base64,/);
    expect(image('/a.pdf')).toBeNull();
  });

  it.each([0, 1, 8190, 8191, 8192 * 3 + 7])('writes %i bytes as one base64 text across its chunks', (length) => {
    const bytes = bytesOf(length);
    const withoutNativeEncoder = Object.assign(bytes, { toBase64: undefined });
    expect(base64Of(withoutNativeEncoder)).toBe(Buffer.from(bytes).toString('base64'));
  });
});
