import { fireEvent, screen } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { renderSection } from '../test/renderSection';

vi.mock('../../../bridge', () => import('../../../test/bridgeDouble'));
const bridge = await import('../../../test/bridgeDouble');
const { default: GlobalShortcutsSection } = await import('./GlobalShortcutsSection');

beforeEach(() => bridge.resetBridgeDouble());

describe('GlobalShortcutsSection', () => {
  it('shows the seven shortcuts in menu order with their labels, defaults as placeholders', () => {
    renderSection(GlobalShortcutsSection, { values: { shortcut_tasks_menu: '' } });
    const fields = [...document.querySelectorAll<HTMLInputElement>('.shortcut-recorder input')];
    expect(fields.map((field) => field.getAttribute('aria-label'))).toEqual([
      'Snippet Magic Menu',
      'Clipboard Magic Menu',
      'AI Snippet Creator',
      'Downloads Menu',
      'Vault Security Menu',
      'Tasks Menu',
      'Generate Password',
    ]);
    expect(fields.map((field) => field.value)).toEqual([
      'Ctrl+[',
      'Ctrl+]',
      'Ctrl+Shift+Space',
      'Ctrl+Shift+D',
      'Ctrl+Shift+M',
      '',
      'Ctrl+Alt+P',
    ]);
    // The tasks menu's own default is the one the program registers.
    expect(fields[5]?.placeholder).toBe('Alt+D');
    expect(screen.getByText('Quick lookup for passwords, 2FA tokens, and passkeys')).toBeTruthy();
  });

  it('changes only the recorded row in the page state and stores nothing itself', () => {
    const view = renderSection(GlobalShortcutsSection);
    const field = screen.getByTestId('shortcut-shortcut_mfa_menu');
    fireEvent.focus(field);
    fireEvent.keyDown(field, { key: 'k', ctrlKey: true, shiftKey: true });
    fireEvent.blur(field);
    const generator = screen.getByTestId('shortcut-shortcut_generate_password');
    fireEvent.focus(generator);
    fireEvent.keyDown(generator, { key: 'Backspace' });

    expect(view.patches).toEqual([{ shortcut_mfa_menu: 'Ctrl+Shift+K' }, { shortcut_generate_password: '' }]);
    expect(view.values().shortcut_magic_menu).toBe('Ctrl+[');
    expect(bridge.invoke).not.toHaveBeenCalled();
  });
});
