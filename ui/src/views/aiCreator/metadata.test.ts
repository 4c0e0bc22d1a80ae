// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { deriveNameAndKeyword, extractMetadata, matchGroup, proposalFromAnswer } from './metadata';

describe('extractMetadata', () => {
  const object = '{"name": "Greeting", "keyword": "greet", "description": "Says hi", "group": "work"}';

  it.each([
    ['a bare object', object, 'greet'],
    ['a fenced json block with prose around it', `Sure!\n\`\`\`json\n${object}\n\`\`\`\nEnjoy.`, 'greet'],
    ['a fence without a language', `\`\`\`\n${object}\n\`\`\``, 'greet'],
    ['the first of two fenced blocks', `\`\`\`json\n${object}\n\`\`\`\n\`\`\`json\n{"keyword": "second"}\n\`\`\``, 'greet'],
    ['an object behind an unrelated one', `{"note": 1} then {"snippet": "x", "keyword": "k"}`, 'k'],
    ['braces inside strings that balance', '{"keyword": "a{b}c"}', 'a{b}c'],
    ['nested objects', '{"keyword": "k", "meta": {"x": 1}}', 'k'],
  ])('finds the object in %s', (_, answer, keyword) => {
    expect(extractMetadata(answer)?.keyword).toBe(keyword);
  });

  it('takes the object around "snippet" when it comes before "keyword"', () => {
    // The walk back starts at the earlier member, so the outer object is the one taken.
    const answer = '{"snippet": "hello", "inner": {"keyword": "deep"}}';
    expect(extractMetadata(answer)).toEqual({ snippet: 'hello', inner: { keyword: 'deep' } });
  });

  it.each([
    ['no keyword or snippet member', '{"name": "x", "description": "y"}'],
    ['no opening brace', '"keyword": "k"'],
    ['an unbalanced object', '{"keyword": "k", "x": {'],
    ['a span that does not parse', "{'keyword': 'k'}"],
    ['a brace inside a string that unbalances', '{"keyword": "a{b"}'],
    ['"keyword" only as a value', '{"field": "keyword"}'],
    ['plain prose', 'I could not think of anything.'],
  ])('finds none with %s', (_, answer) => {
    expect(extractMetadata(answer)).toBeNull();
  });
});

describe('deriveNameAndKeyword', () => {
  it.each([
    ['Hello world, more', 'Hello world, more', 'hello-world-more'],
    ['Hello World,\nsecond line', 'Hello World,', 'hello-world'],
    ['  --Ünïcode & Co!!  ', '  --Ünïcode & Co!!  ', 'n-code-co'],
    ['x'.repeat(50), 'x'.repeat(40), 'x'.repeat(50)],
    ['\nstarts with a blank line', 'New Snippet', 'snippet'],
    ['!!!', '!!!', 'snippet'],
  ])('derives from %j', (text, name, keyword) => {
    expect(deriveNameAndKeyword(text)).toEqual({ name, keyword });
  });
});

describe('group choice', () => {
  const groups = [
    { uuid: 'g-1', name: 'Personal' },
    { uuid: 'g-2', name: 'Work Mail' },
  ];

  it.each([
    ['work mail', 'g-2'],
    ['WORK MAIL', 'g-2'],
    ['Unknown', 'g-1'],
    [undefined, 'g-1'],
  ])('picks for %j', (proposed, uuid) => {
    expect(matchGroup(groups, proposed)).toBe(uuid);
  });

  it('picks none without groups', () => {
    expect(matchGroup([], 'work')).toBe('');
  });

  it('fills the form from a proposal, and derives it from the text without one', () => {
    const answer = '```json\n{"name": "Sig", "keyword": "sig", "group": "work mail"}\n```';
    expect(proposalFromAnswer(answer, 'Best regards', groups)).toEqual({
      name: 'Sig',
      keyword: 'sig',
      description: '',
      groupId: 'g-2',
    });
    expect(proposalFromAnswer('no idea', 'Best regards, Ann', groups)).toEqual({
      name: 'Best regards, Ann',
      keyword: 'best-regards-ann',
      groupId: 'g-1',
    });
  });
});
