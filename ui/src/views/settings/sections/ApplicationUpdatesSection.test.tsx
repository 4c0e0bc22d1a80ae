import { act, fireEvent, screen } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { renderSection, toastText } from '../test/renderSection';

vi.mock('../../../bridge', () => import('./test/sectionBridge'));
vi.mock('../../../services/sound', () => ({ playSound: vi.fn() }));
vi.mock('../../../utils/updates', () => ({ checkForUpdatesManually: vi.fn(async () => 'up-to-date') }));
const bridge = await import('./test/sectionBridge');
const { checkForUpdatesManually } = await import('../../../utils/updates');
const { default: ApplicationUpdatesSection } = await import('./ApplicationUpdatesSection');

const settle = () => act(async () => {});

beforeEach(() => bridge.resetBridgeDouble());

describe('ApplicationUpdatesSection', () => {
  it('stores the automatic check at once and keeps it in the page state for the batch', async () => {
    bridge.answer('set_preference', () => null);
    const view = renderSection(ApplicationUpdatesSection);
    fireEvent.click(screen.getByTestId('switch-auto-update'));
    await settle();
    expect(bridge.callsOf('set_preference')).toEqual([{ key: 'auto_update_enabled', value: 'false' }]);
    expect(view.patches).toEqual([{ auto_update_enabled: false }]);

    bridge.answer('set_preference', () => {
      throw 'disk full';
    });
    fireEvent.click(screen.getByTestId('switch-auto-update'));
    await settle();
    expect(view.values().auto_update_enabled).toBe(false);
    expect(toastText()).toBe('Failed to toggle automatic updates: disk full');
  });

  it('runs the manual check with the page translator and toast', async () => {
    renderSection(ApplicationUpdatesSection, { language: 'id' });
    fireEvent.click(screen.getByTestId('check-updates'));
    await settle();
    expect(checkForUpdatesManually).toHaveBeenCalledTimes(1);
    const [t] = vi.mocked(checkForUpdatesManually).mock.calls[0]!;
    expect(t('checkUpdates')).toBe('Periksa Pembaruan');
  });

  it.each([
    ['declined', false, []],
    ['confirmed', true, [{}]],
  ])('rolls back only when confirmed (%s)', async (_name, confirmed, rollbackCalls) => {
    bridge.answer('plugin:dialog|message', () => confirmed);
    bridge.answer('rollback_to_previous_version', () => new Promise(() => {}));
    renderSection(ApplicationUpdatesSection);
    fireEvent.click(screen.getByTestId('rollback'));
    await settle();
    expect(bridge.callsOf('plugin:dialog|message')).toEqual([
      { message: 'Install the previous version of Tavrelo and restart now?' },
    ]);
    expect(bridge.callsOf('rollback_to_previous_version')).toEqual(rollbackCalls);
    expect(toastText()).toBeNull();
  });

  it('shows a failed rollback as an error toast', async () => {
    bridge.answer('plugin:dialog|message', () => true);
    bridge.answer('rollback_to_previous_version', () => {
      throw 'No previous version found for rollback.';
    });
    renderSection(ApplicationUpdatesSection);
    fireEvent.click(screen.getByTestId('rollback'));
    await settle();
    expect(toastText()).toBe('Failed to roll back: No previous version found for rollback.');
    expect((screen.getByTestId('rollback') as HTMLButtonElement).disabled).toBe(false);
  });
});
