import { fireEvent, render, screen, waitFor } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';

const confirm = vi.fn(async () => true);
vi.mock('../../../bridge', async () => ({ ...(await import('../../../test/bridgeDouble')), dialog: { confirm } }));
vi.mock('../../../services/sound', () => ({ playSound: vi.fn() }));

const bridge = await import('../../../test/bridgeDouble');
const { ToastProvider } = await import('../../../services/toast');
const { AssistantAnswer } = await import('./AssistantAnswer');

const fenced = (value: unknown) => 'Here you go:\n```json\n' + JSON.stringify(value) + '\n```\nDone.';
const show = (text: string) =>
  render(
    <ToastProvider>
      <AssistantAnswer text={text} />
    </ToastProvider>,
  );

beforeEach(() => {
  bridge.resetBridgeDouble();
  confirm.mockClear();
  confirm.mockResolvedValue(true);
});

describe('action cards', () => {
  it('shows a telegram message exactly before sending it, and sends only on Proceed', async () => {
    bridge.answer('execute_hub_action', () => 'Telegram message sent.');
    const message = 'Transfer  *all*\nfunds  <now>';
    show(fenced({ domain: 'telegram', title: 'Send note', payload: { action_name: 'send', text: message } }));
    fireEvent.click(screen.getByRole('button', { name: '✈️ Send Sync' }));
    expect(screen.getByText('Send this message via Telegram? This action is not reversible.')).toBeTruthy();
    expect(screen.getByText((_, element) => element?.tagName === 'PRE' && element.textContent === message)).toBeTruthy();
    expect(bridge.callsOf('execute_hub_action')).toEqual([]);

    fireEvent.click(screen.getByRole('button', { name: 'Proceed' }));
    await screen.findByText('✓ Telegram message sent.');
    expect(bridge.callsOf('execute_hub_action')).toEqual([
      { domain: 'telegram', action: 'send', payload: { action_name: 'send', text: message } },
    ]);
    expect(screen.getByRole('button', { name: '✓ Completed' })).toHaveProperty('disabled', true);
  });

  it('cancelling a confirmation runs nothing', () => {
    show(fenced({ domain: 'backup', title: 'Backup' }));
    fireEvent.click(screen.getByRole('button', { name: '💾 Create Backup' }));
    fireEvent.click(screen.getByRole('button', { name: 'Cancel' }));
    expect(screen.queryByText('Confirm destructive action')).toBeNull();
    expect(bridge.callsOf('execute_hub_action')).toEqual([]);
  });

  it('refuses a settings card outside the assistant settings without calling the program', async () => {
    show(fenced({ domain: 'settings', title: 'Point elsewhere', payload: { key: 'ollama_url', value: 'http://x' } }));
    const refusal = "Setting 'ollama_url' cannot be applied: not a setting the assistant may change.";
    expect(screen.getByText(refusal)).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: '⚙️ Apply Setting' }));
    await screen.findByText(`Action failed: ${refusal}`);
    expect(bridge.callsOf('execute_hub_action')).toEqual([]);
  });

  it('writes the worked-out key and value into an allowed settings payload', async () => {
    bridge.answer('execute_hub_action', () => "Setting 'ai_chat_temperature' updated to '0.4'.");
    show(fenced({ domain: 'settings', title: 'Cooler answers', payload: { temperature: 0.4 } }));
    fireEvent.click(screen.getByRole('button', { name: '⚙️ Apply Setting' }));
    await screen.findByText("✓ Setting 'ai_chat_temperature' updated to '0.4'.");
    expect(bridge.callsOf('execute_hub_action')[0]).toEqual({
      domain: 'settings',
      action: 'default',
      payload: { temperature: 0.4, key: 'ai_chat_temperature', value: '0.4' },
    });
  });

  it('shows a failure and lets the card be tried again', async () => {
    bridge.answer('execute_hub_action', () => {
      throw 'Backup generation failed: disk full';
    });
    show(fenced({ domain: 'pomodoro', title: 'Start' }));
    fireEvent.click(screen.getByRole('button', { name: '🍅 Control Pomodoro' }));
    await screen.findByText('Action failed: Backup generation failed: disk full');
    expect(screen.getByRole('button', { name: '🍅 Control Pomodoro' })).toHaveProperty('disabled', false);
  });
});

describe('snippet cards', () => {
  beforeEach(() => {
    bridge.answer('get_snippet_summaries', () => [{ keyword: ':taken' }]);
    bridge.answer('get_groups', () => [{ uuid: 'g-work', name: 'Work' }]);
    bridge.answer('add_group_cmd', (args) => ({ uuid: 'g-new', name: args.name }));
    bridge.answer('add_snippet', () => ({ uuid: 'u-1' }));
    bridge.answer('record_ui_analytics_event', () => null);
  });

  it('saves into the group found by name and says so', async () => {
    show(fenced({ type: 'snippet', keyword: ':sig', text: '\n  Best regards,\nAda', group: 'WORK' }));
    fireEvent.click(screen.getByRole('button', { name: '💾 Save Snippet' }));
    await screen.findAllByText('✅ Snippet saved!');
    expect(bridge.callsOf('add_snippet')[0]).toMatchObject({
      keyword: ':sig',
      snippetText: '\n  Best regards,\nAda',
      name: 'Best regards,',
      groupId: 'g-work',
      aiGenerated: true,
      contentType: 'Text',
    });
    expect(bridge.callsOf('add_group_cmd')).toEqual([]);
  });

  it.each([
    ['a new group is created', 'Email', 'g-new', [{ name: 'Email', description: 'Auto-generated group' }]],
    ['a companion prompt group is never used', 'My AI Prompt Group', null, []],
  ])('%s', async (_, group, groupId, created) => {
    show(fenced({ type: 'snippet', keyword: ':x', snippet: 'y', group }));
    fireEvent.click(screen.getByRole('button', { name: '💾 Save Snippet' }));
    await waitFor(() => expect(bridge.callsOf('add_snippet')).toHaveLength(1));
    expect(bridge.callsOf('add_snippet')[0]!.groupId).toBe(groupId);
    expect(bridge.callsOf('add_group_cmd')).toEqual(created);
  });

  it('asks before reusing a keyword and saves nothing when declined', async () => {
    confirm.mockResolvedValue(false);
    show(fenced({ type: 'snippet', keyword: ':taken', snippet: 'y' }));
    fireEvent.click(screen.getByRole('button', { name: '💾 Save Snippet' }));
    await waitFor(() =>
      expect(confirm).toHaveBeenCalledWith(
        "Are you sure? The keyword ':taken' has already been used for another snippet.",
        expect.anything(),
      ),
    );
    expect(bridge.callsOf('add_snippet')).toEqual([]);
    await waitFor(() => expect(screen.getByRole('button', { name: '💾 Save Snippet' })).toHaveProperty('disabled', false));
  });
});
