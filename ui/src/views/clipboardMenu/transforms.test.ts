// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { entryAge } from './entryAge';
import { bareBase64, queueLabel, selectLabel, withoutExe } from './labels';
import { toggleQueued } from './queueSelection';
import { TRANSFORMS } from './transforms';

const apply = (key: string, text: string) => {
  const transform = TRANSFORMS.find((each) => each.key === key);
  if (!transform) throw new Error(`no transform ${key}`);
  return transform.apply(text);
};

describe('text transforms', () => {
  it.each([
    ['trim', '  a b \n', 'a b'],
    ['plain_text', '<b>Hi</b> **bold** and __strong__, *it* _em_ ~~gone~~ `code`', 'Hi bold and strong, it em gone code'],
    ['plain_text', '  two   blanks  <br/>', 'two blanks'],
    ['plain_text', 'a ** b', 'a ** b'],
    ['json_pretty', '{"a":[1,2]}', '{\n  "a": [\n    1,\n    2\n  ]\n}'],
    ['json_pretty', 'not json {', 'not json {'],
    ['json_minify', '{ "a" : [ 1, 2 ] }', '{"a":[1,2]}'],
    ['json_minify', "{'a':1}", "{'a':1}"],
    ['to_upper', 'straße', 'STRASSE'],
    ['to_lower', 'ÀB', 'àb'],
    ['to_title', "hello wORLD it's", "Hello WORLD It'S"],
    ['to_camel', '  user_first-name  Value ', 'userFirstNameValue'],
    ['to_camel', 'HTTP request', 'httpRequest'],
    ['url_encode', 'a b&c/é', 'a%20b%26c%2F%C3%A9'],
    ['url_decode', 'a%20b%2F', 'a b/'],
    ['url_decode', '100%', '100%'],
  ])('%s of %j gives %j', (key, text, expected) => {
    expect(apply(key, text)).toBe(expected);
  });

  it('lists the ten transforms by their labels in order', () => {
    expect(TRANSFORMS.map((each) => each.label)).toEqual([
      'Trim Whitespace', 'Plain Text', 'JSON Pretty', 'JSON Minify', 'UPPERCASE', 'lowercase', 'Title Case',
      'camelCase', 'URL Encode', 'URL Decode',
    ]);
  });
});

describe('entry age', () => {
  const now = Date.parse('2026-03-10T12:00:00Z');
  const before = (seconds: number) => new Date(now - seconds * 1000).toISOString();
  it.each([
    [before(0), '0s'],
    [before(59), '59s'],
    [before(60), '1m'],
    [before(90 * 60), '1h'],
    [before(23 * 3600 + 3599), '23h'],
    [before(30 * 3600), '1d'],
    [before(-120), '0s'], // a time in the future is never negative
    ['not a time', '0s'],
  ])('%s shows %s', (createdAt, expected) => {
    expect(entryAge(createdAt, now)).toBe(expected);
  });
});

describe('queue selection', () => {
  it('keeps the order ids were added in; one removed and added again goes last', () => {
    let queued: number[] = [];
    for (const id of [7, 3, 9]) queued = toggleQueued(queued, id);
    expect(queued).toEqual([7, 3, 9]);
    queued = toggleQueued(toggleQueued(queued, 3), 3);
    expect(queued).toEqual([7, 9, 3]);
  });

  it('labels the queue and the row checkboxes', () => {
    expect(queueLabel(1)).toBe('Queue 1 item');
    expect(queueLabel(3)).toBe('Queue 3 items');
    expect(selectLabel('0123456789abcdefghijXYZ')).toBe('Select 0123456789abcdefghij');
    expect(selectLabel('')).toBe('Select entry');
    expect(selectLabel(null)).toBe('Select entry');
  });
});

describe('names and image data', () => {
  it.each([
    ['notepad.exe', 'notepad'],
    ['Code.EXE', 'Code'],
    ['my.exe.tool', 'my.exe.tool'],
  ])('%s is shown as %s', (name, shown) => {
    expect(withoutExe(name)).toBe(shown);
  });

  it.each([
    ['data:image/png;base64,AAA', 'AAA'],
    ['data:image/webp;base64,BBB', 'BBB'],
    ['data:image/gif;base64,CCC', 'data:image/gif;base64,CCC'],
    ['DDD', 'DDD'],
  ])('%s is sent as %s', (data, sent) => {
    expect(bareBase64(data)).toBe(sent);
  });
});
