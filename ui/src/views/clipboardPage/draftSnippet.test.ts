// @vitest-environment node
import { beforeEach, describe, expect, it, vi } from 'vitest';

vi.mock('../../bridge', () => import('../../test/bridgeDouble'));
const bridge = await import('../../test/bridgeDouble');
const { DRAFT_DEFAULTS, draftFields, draftFromContent } = await import('./draftSnippet');

const FULL = { name: 'Mail Sign', keyword: 'sgnn', description: 'Closing of a mail', group: 'Work' };

describe('the draft fields of a model reply', () => {
  it.each<[string, unknown, object]>([
    ['a bare object', JSON.stringify(FULL), FULL],
    ['an object in a code fence', '```json\n' + JSON.stringify(FULL) + '\n```', FULL],
    ['an object between words', `Here you go: ${JSON.stringify(FULL)} — enjoy`, FULL],
    ['an object lacking some fields', '{"name": "Only Name", "keyword": "  "}', { ...DRAFT_DEFAULTS, name: 'Only Name' }],
    ['a reply that does not parse', '{"name": "cut off', DRAFT_DEFAULTS],
    ['braces the wrong way round', '} {', DRAFT_DEFAULTS],
    // Only the text from the first "{" to the last "}" is read.
    ['an object inside an array', '[{"name": "x"}]', { ...DRAFT_DEFAULTS, name: 'x' }],
    ['an array without an object', '[1, 2]', DRAFT_DEFAULTS],
    ['no reply', null, DRAFT_DEFAULTS],
  ])('of %s', (_, reply, expected) => {
    expect(draftFields(reply)).toEqual(expected);
  });

  it('defaults to the draft texts', () => {
    expect(DRAFT_DEFAULTS).toEqual({
      name: 'Draft',
      keyword: '!draft',
      description: 'Drafted snippet',
      group: 'Uncategorized',
    });
  });
});

describe('drafting from an entry', () => {
  beforeEach(() => {
    bridge.resetBridgeDouble();
    bridge.answer('get_groups', () => [
      { uuid: 'g-1', name: 'Personal' },
      { uuid: 'g-2', name: 'work' },
    ]);
  });

  it("asks the model with the entry's text and files the draft in the group named like the proposal", async () => {
    bridge.answer('generate_snippet_metadata', () => JSON.stringify(FULL));
    const draft = await draftFromContent('Kind regards,\nAnn', true);
    expect(bridge.callsOf('generate_snippet_metadata')).toEqual([{ content: 'Kind regards,\nAnn' }]);
    expect(draft).toEqual({
      snippet: 'Kind regards,\nAnn',
      name: 'Mail Sign',
      keyword: 'sgnn',
      description: 'Closing of a mail',
      content_type: 'Text',
      group_id: 'g-2',
    });
  });

  it('drafts with the defaults at once while the model is offline, and when it fails', async () => {
    const offline = await draftFromContent('text', false);
    expect(bridge.callsOf('generate_snippet_metadata')).toEqual([]);
    bridge.answer('generate_snippet_metadata', () => {
      throw 'model failed';
    });
    const failed = await draftFromContent('text', true);
    for (const draft of [offline, failed]) {
      // No group is named "Uncategorized": the editor's own default group applies.
      expect(draft).toEqual({
        snippet: 'text',
        name: 'Draft',
        keyword: '!draft',
        description: 'Drafted snippet',
        content_type: 'Text',
      });
    }
  });
});
