import { act, fireEvent, screen } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { DEFAULT_VALUES, renderSection, toastKind, toastText } from '../test/renderSection';

vi.mock('../../../bridge', () => import('../../../test/bridgeDouble'));
vi.mock('../../../services/sound', () => ({ playSound: vi.fn() }));
const bridge = await import('../../../test/bridgeDouble');
const { playSound } = await import('../../../services/sound');
const { default: TextExpanderEngineSection } = await import('./TextExpanderEngineSection');

const settle = () => act(async () => {});

const SWITCHES = [
  {
    testId: 'switch-background-expansion',
    value: 'keyboard_hook_active',
    command: 'toggle_keyboard_hook',
    args: (on: boolean) => ({ enabled: on }),
    toasts: ['Text expander enabled', 'Text expander paused'],
    context: 'Failed to toggle text expander',
  },
  {
    testId: 'switch-notifications',
    value: 'notifications_enabled',
    command: 'toggle_notifications',
    args: (on: boolean) => ({ enabled: on }),
    toasts: ['Notifications enabled', 'Notifications disabled'],
    context: 'Failed to toggle notifications',
  },
  {
    testId: 'switch-secure-input-expansion',
    value: 'allow_secure_input_expansion',
    command: 'set_preference',
    args: (on: boolean) => ({ key: 'allow_secure_input_expansion', value: on ? 'true' : 'false' }),
    toasts: ['Expansion in password fields enabled', 'Expansion in password fields disabled'],
    context: 'Failed to toggle expansion in password fields',
  },
] as const;

beforeEach(() => {
  bridge.resetBridgeDouble();
});

describe('TextExpanderEngineSection switches', () => {
  it.each(SWITCHES)('$testId stores each direction at once and toasts it', async (row) => {
    bridge.answer(row.command, (args) => (row.command === 'set_preference' ? null : args.enabled));
    const start = DEFAULT_VALUES[row.value];
    const view = renderSection(TextExpanderEngineSection);
    const button = screen.getByTestId(row.testId);
    expect(button.className).toContain(start ? 'btn-primary' : 'btn-secondary');

    fireEvent.click(button);
    // Shown before the command answers.
    expect(view.values()[row.value]).toBe(!start);
    await settle();
    expect(toastText()).toBe(row.toasts[start ? 1 : 0]);

    fireEvent.click(button);
    await settle();
    expect(bridge.callsOf(row.command)).toEqual([row.args(!start), row.args(start)]);
    expect(toastText()).toBe(row.toasts[start ? 0 : 1]);
    expect(view.values()[row.value]).toBe(start);
    expect(playSound).toHaveBeenCalledWith('click_001.ogg');
  });

  it.each(SWITCHES)('$testId returns to its former state when the command fails', async (row) => {
    bridge.answer(row.command, () => {
      throw 'Database not initialized';
    });
    const view = renderSection(TextExpanderEngineSection);
    const start = view.values()[row.value];
    fireEvent.click(screen.getByTestId(row.testId));
    await settle();
    expect(view.values()[row.value]).toBe(start);
    expect(toastKind()).toBe('error');
    expect(toastText()).toBe(`${row.context}: Database not initialized`);
  });

  it('shows the values the frame read, in Indonesian when the page is', () => {
    renderSection(TextExpanderEngineSection, {
      values: { keyboard_hook_active: false, allow_secure_input_expansion: true },
      language: 'id',
    });
    expect(screen.getByTestId('switch-background-expansion').textContent).toBe('⏸️ Nonaktif');
    expect(screen.getByTestId('switch-secure-input-expansion').textContent).toBe('🔓 Aktif');
    expect(screen.getByText('Ekspansi Teks di Latar Belakang')).toBeTruthy();
  });
});
