// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { fallbackTitle, parseMetadataReply } from './snippetMetadata';

describe('the model metadata reply', () => {
  it.each([
    ['a bare object', '{"name":"Sig","description":"D","keyword":"sig"}', { title: 'Sig', description: 'D', keyword: 'sig' }],
    [
      'an object inside prose',
      'Sure! {"title":"Greeting","keywords":["hi","hello"],"group":"Work"} Enjoy.',
      { title: 'Greeting', description: undefined, keyword: 'hi', group: 'Work' },
    ],
    ['name before title', '{"name":"N","title":"T"}', { title: 'N', description: undefined, keyword: undefined }],
    ['a keyword over keywords', '{"keyword":"k","keywords":["x"]}', { title: undefined, description: undefined, keyword: 'k' }],
  ])('reads %s', (_, reply, expected) => {
    expect(parseMetadataReply(reply)).toEqual(expected);
  });

  it.each([['no object at all'], ['} reversed {'], ['{"name": broken}'], ['[1,2]']])('gives nothing for %s', (reply) => {
    expect(parseMetadataReply(reply)).toBeNull();
  });
});

describe('the fallback title', () => {
  it.each([
    ['  Dear team,\nthanks  ', 'Dear team,'],
    ['x'.repeat(50), 'x'.repeat(40)],
    ['😀'.repeat(41), '😀'.repeat(40)],
    ['   \n  ', null],
  ])('of %j is %j', (text, expected) => expect(fallbackTitle(text)).toBe(expected));
});
