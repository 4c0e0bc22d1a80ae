// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { proposalKind, splitActionProposal } from './actionProposal';

const fence = (body: string, tag = 'json') => '```' + tag + '\n' + body + '\n```';

describe('the action proposal in an answer', () => {
  it('makes only the first parsing JSON block a card and leaves the second in the text', () => {
    const first = fence('{"type": "snippet", "keyword": ":a"}');
    const second = fence('{"type": "task", "title": "B", "priority": 2}');
    const split = splitActionProposal(`Intro\n${first}\nMiddle\n${second}\nEnd`);
    expect(split.before).toBe('Intro\n');
    expect(split.proposal).toEqual({ kind: 'snippet', data: { type: 'snippet', keyword: ':a' } });
    expect(split.after).toBe(`\nMiddle\n${second}\nEnd`);
  });

  it('skips blocks that are not JSON objects and accepts a bare fence', () => {
    const answer = `${fence('not json')}\n${fence('[1, 2]')}\n${fence('{"domain": "backup"}', '')}`;
    const split = splitActionProposal(answer);
    expect(split.proposal?.kind).toBe('action');
    expect(split.before).toBe(`${fence('not json')}\n${fence('[1, 2]')}\n`);
  });

  it('leaves the whole answer as text when the first object is no card', () => {
    const answer = `${fence('{"note": 1}')}\n${fence('{"keyword": "x"}')}`;
    expect(splitActionProposal(answer)).toEqual({ before: answer, proposal: null, after: '' });
  });

  it.each([
    [{ type: 'hub_action' }, 'action'],
    [{ domain: 'settings', title: 'T', priority: 1 }, 'action'],
    [{ type: 'task' }, 'task'],
    [{ title: 'Pay rent', due_date: '2026-01-01' }, 'task'],
    [{ title: 'Pay rent', priority: 3, keyword: 'k' }, 'task'],
    [{ title: 'Only a title' }, null],
    [{ snippet: 'text' }, 'snippet'],
    [{ type: 'snippet' }, 'snippet'],
    [{ keyword: '//x', title: 'T' }, 'snippet'],
  ])('classifies %j as %s', (data, kind) => {
    expect(proposalKind(data)).toBe(kind);
  });
});
