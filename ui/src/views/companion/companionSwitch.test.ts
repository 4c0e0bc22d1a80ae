import { beforeEach, describe, expect, it, vi } from 'vitest';

vi.mock('../../bridge', () => import('../../test/bridgeDouble'));
const bridge = await import('../../test/bridgeDouble');
const { disableCompanion, enableCompanion, ENABLED_TEXT, restoreCompanionSwitch } = await import('./companionSwitch');

let stored: Record<string, string>;

beforeEach(() => {
  bridge.resetBridgeDouble();
  stored = {};
  bridge.answer('set_preference', (args) => {
    stored[String(args.key)] = String(args.value);
    return null;
  });
  bridge.answer('get_preference', (args) => stored[String(args.key)] ?? null);
  bridge.answer('show_companion_window', () => true);
  bridge.answer('close_companion_window', () => null);
});

const emitted = () => bridge.emit.mock.calls.map(([event, payload]) => [event, payload]);

describe('the companion switch', () => {
  it('enabling stores the switch, opens the icon and tells the other windows', async () => {
    expect(await enableCompanion()).toEqual({ enabled: true, message: ENABLED_TEXT, ok: true });
    expect(stored.companion_enabled).toBe('true');
    expect(bridge.callsOf('show_companion_window')).toEqual([{ label: 'floating-icon' }]);
    expect(emitted()).toEqual([['tavrelo:companion-enabled-changed', true]]);
  });

  it('enabling says so when the icon does not open', async () => {
    bridge.answer('show_companion_window', () => {
      throw 'Windows are not available';
    });
    expect(await enableCompanion()).toEqual({
      enabled: true,
      message: 'AI Companion was enabled, but the floating icon failed to open.',
      ok: false,
    });
  });

  it('a failed write changes nothing else', async () => {
    bridge.answer('set_preference', () => {
      throw 'Database not initialized';
    });
    expect((await enableCompanion()).message).toBe('Failed to enable AI Companion.');
    expect((await disableCompanion()).message).toBe('Failed to disable AI Companion.');
    expect(bridge.callsOf('show_companion_window')).toEqual([]);
    expect(bridge.callsOf('close_companion_window')).toEqual([]);
    expect(emitted()).toEqual([]);
  });

  it('disabling closes the three windows and reports one that would not close', async () => {
    expect(await disableCompanion()).toEqual({ enabled: false, message: 'AI Companion deactivated.', ok: true });
    expect(bridge.callsOf('close_companion_window').map((args) => args.label)).toEqual([
      'floating-icon',
      'floating-sidebar',
      'ai-chatbot',
    ]);
    expect(emitted()).toEqual([['tavrelo:companion-enabled-changed', false]]);

    bridge.answer('close_companion_window', (args) => {
      if (args.label === 'ai-chatbot') throw 'refused';
      return null;
    });
    expect((await disableCompanion()).message).toBe(
      'AI Companion was deactivated, but one or more floating windows failed to close.',
    );
  });

  it('with the switch off, showing a companion window closes it and fails', async () => {
    const { showCompanionWindow } = await import('../../services/companionWindows');
    stored.companion_enabled = 'false';
    expect(await showCompanionWindow('floating-sidebar')).toBe(false);
    expect(bridge.callsOf('show_companion_window')).toEqual([]);
    expect(bridge.callsOf('close_companion_window')).toEqual([{ label: 'floating-sidebar' }]);
  });

  it('opening the page reopens the icon only when the switch is on', async () => {
    expect(await restoreCompanionSwitch()).toEqual({ enabled: false, message: '', ok: true });
    stored.companion_enabled = 'true';
    bridge.answer('show_companion_window', () => {
      throw 'no';
    });
    expect(await restoreCompanionSwitch()).toEqual({
      enabled: true,
      message: 'AI Companion is enabled, but the floating icon failed to open.',
      ok: false,
    });
  });
});
