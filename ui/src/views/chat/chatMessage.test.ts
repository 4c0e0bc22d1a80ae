// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { attachmentNote, kindOfFile, kindOfPath, outgoingMessage, shortenMessage, type ChatAttachment } from './chatMessage';

const attachment = (kind: ChatAttachment['kind'], extra: Partial<ChatAttachment> = {}): ChatAttachment => ({
  kind,
  name: 'notes.md',
  mimeType: '',
  bytes: new Uint8Array(),
  ...extra,
});

describe('the message the chat page sends', () => {
  it.each([
    ['9,000 characters without spaces keep their first 8,000', 'x'.repeat(9000), 'x'.repeat(8000)],
    ['a long text is cut back to its last space', `${'word '.repeat(1700)}end`, `${'word '.repeat(1599)}word`],
    ['a text within 2,000 tokens stays whole', 'a b c '.repeat(200).trim(), 'a b c '.repeat(200).trim()],
  ])('%s', (_, text, sent) => {
    expect(shortenMessage(text)).toBe(sent);
  });

  it('appends the attachment note after a blank line, and nothing without one', () => {
    expect(outgoingMessage('hi', null)).toBe('hi');
    expect(outgoingMessage('hi', attachment('text', { text: '# Title' }))).toBe(
      "hi\n\n[SYSTEM NOTE: The user has successfully attached a text file named 'notes.md'. Its contents are:\n\n# Title\n\nAcknowledge it, and generate the JSON snippet with content_type 'Text' or 'File' or 'TextWithFile'. OMIT 'file_data'.]",
    );
  });

  it.each([
    ['image', "content_type 'Image' or 'Both'. OMIT the 'image_data' field"],
    ['audio', "an AUDIO file named 'notes.md'. Acknowledge it, and generate the JSON snippet with content_type 'Audio' or 'AudioWithText'"],
    ['video', "a VIDEO file named 'notes.md'. Acknowledge it, and generate the JSON snippet with content_type 'Video' or 'VideoWithText'"],
    ['file', "a FILE named 'notes.md'. Acknowledge it, and generate the JSON snippet with content_type 'File' or 'TextWithFile'"],
  ] as const)('names the %s attachment', (kind, part) => {
    expect(attachmentNote(attachment(kind))).toContain(part);
  });
});

describe('attachment kinds', () => {
  it.each([
    ['photo.bin', 'image/png', 'image'],
    ['voice.bin', 'audio/ogg', 'audio'],
    ['clip.bin', 'video/mp4', 'video'],
    ['plain', 'text/plain', 'text'],
    ['data.JSON', '', 'text'],
    ['main.rs', '', 'text'],
    ['mail.eml', 'message/rfc822', 'text'],
    ['song.flac', '', 'audio'],
    ['picture.webp', '', 'image'],
    ['table.csv', '', 'file'],
    ['archive.zip', 'application/zip', 'file'],
  ])('a picked file %s (%s) is %s', (name, mime, kind) => {
    expect(kindOfFile(name, mime)).toBe(kind);
  });

  it.each([
    ['C:\\Users\\me\\table.csv', 'text'],
    ['/home/me/server.LOG', 'text'],
    ['/home/me/clip.ts', 'text'],
    ['/home/me/photo.jpg', 'image'],
    ['/home/me/movie.mkv', 'video'],
    ['/home/me/archive.tar.gz', 'file'],
    ['/home/me/README', 'file'],
  ])('a dropped path %s is %s', (path, kind) => {
    expect(kindOfPath(path)).toBe(kind);
  });
});
