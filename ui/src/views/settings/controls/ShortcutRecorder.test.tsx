import { fireEvent, render, screen } from '@testing-library/react';
import { useState } from 'react';
import { describe, expect, it, vi } from 'vitest';
import { ShortcutRecorder } from './ShortcutRecorder';
import { recorderOutcome, shortcutText, type KeyPress } from './shortcutKeys';

const press = (key: string, held: Partial<Omit<KeyPress, 'key'>> = {}): KeyPress => ({
  key,
  ctrlKey: false,
  altKey: false,
  shiftKey: false,
  metaKey: false,
  ...held,
});

describe('recorderOutcome', () => {
  it.each([
    ['Ctrl+Shift and the K key', press('K', { ctrlKey: true, shiftKey: true }), 'Ctrl+Shift+K'],
    ['a lower-case letter', press('k', { ctrlKey: true }), 'Ctrl+K'],
    ['every modifier, in the fixed order', press('x', { metaKey: true, shiftKey: true, altKey: true, ctrlKey: true }), 'Ctrl+Alt+Shift+Super+X'],
    ['the Windows key with the space bar', press(' ', { metaKey: true }), 'Super+Space'],
    ['Ctrl with the keypad plus', press('+', { ctrlKey: true }), 'Ctrl+Plus'],
    ['the minus key', press('-', { altKey: true }), 'Alt+Minus'],
    ['Shift+Backspace', press('Backspace', { shiftKey: true }), 'Shift+Backspace'],
    ['Ctrl+Backspace', press('Backspace', { ctrlKey: true }), 'Ctrl+Backspace'],
    ['an arrow key', press('ArrowUp', { ctrlKey: true }), 'Ctrl+Up'],
    ['the other arrows', press('ArrowLeft'), 'Left'],
    ['a named key as the web view reports it', press('F5'), 'F5'],
    ['Tab is recorded, not acted on', press('Tab', { altKey: true }), 'Alt+Tab'],
    ['a punctuation character stays as it is', press('[', { ctrlKey: true }), 'Ctrl+['],
    ['an accented letter is upper-cased', press('é', { ctrlKey: true }), 'Ctrl+É'],
  ])('%s', (_name, key, shortcut) => {
    expect(recorderOutcome(key)).toEqual({ kind: 'record', shortcut });
  });

  it.each([
    ['Control alone', press('Control', { ctrlKey: true }), 'ignore'],
    ['Shift alone', press('Shift', { shiftKey: true }), 'ignore'],
    ['Alt alone', press('Alt', { altKey: true }), 'ignore'],
    ['Meta alone', press('Meta', { metaKey: true }), 'ignore'],
    ['Escape', press('Escape'), 'cancel'],
    ['Escape with a modifier', press('Escape', { ctrlKey: true }), 'cancel'],
    ['Backspace alone', press('Backspace'), 'clear'],
    ['Backspace with only the Windows key', press('Backspace', { metaKey: true }), 'clear'],
  ])('%s', (_name, key, kind) => {
    expect(recorderOutcome(key).kind).toBe(kind);
  });
});

function Owned({ initial = 'Ctrl+[', onChange = vi.fn() }: { initial?: string; onChange?: (value: string) => void }) {
  const [value, setValue] = useState(initial);
  return (
    <>
      <ShortcutRecorder
        value={value}
        placeholder="Ctrl+["
        recordingPrompt="Press keys..."
        cancelHint="Esc to cancel"
        onChange={(next) => {
          onChange(next);
          setValue(next);
        }}
        ariaLabel="Snippet Magic Menu"
      />
      <button type="button">elsewhere</button>
    </>
  );
}

const field = () => screen.getByLabelText('Snippet Magic Menu') as HTMLInputElement;
const block = () => field().parentElement as HTMLElement;

describe('ShortcutRecorder', () => {
  it('records while focused: the prompt and hint show, a combination becomes the value and ends recording', () => {
    const onChange = vi.fn();
    render(<Owned onChange={onChange} />);
    expect(field().value).toBe('Ctrl+[');
    expect(block().className).toBe('shortcut-recorder');

    fireEvent.focus(field());
    expect(block().className).toBe('shortcut-recorder recording');
    expect(field().value).toBe('Press keys...');
    expect(screen.getByText('Esc to cancel')).toBeTruthy();

    fireEvent.keyDown(field(), { key: 'Shift', shiftKey: true });
    expect(block().className).toBe('shortcut-recorder recording');
    fireEvent.keyDown(field(), { key: 'K', ctrlKey: true, shiftKey: true });
    expect(onChange).toHaveBeenCalledWith('Ctrl+Shift+K');
    expect(block().className).toBe('shortcut-recorder');
    expect(field().value).toBe('Ctrl+Shift+K');
    expect(screen.queryByText('Esc to cancel')).toBeNull();
  });

  it('keeps the old value on Escape, clears it on Backspace and stops recording when focus leaves', () => {
    const onChange = vi.fn();
    render(<Owned onChange={onChange} />);
    fireEvent.focus(field());
    fireEvent.keyDown(field(), { key: 'Escape' });
    expect(onChange).not.toHaveBeenCalled();
    expect(field().value).toBe('Ctrl+[');

    fireEvent.keyDown(field(), { key: 'Backspace' });
    expect(onChange).toHaveBeenCalledWith('');
    expect(field().value).toBe('');
    expect(field().placeholder).toBe('Ctrl+[');

    fireEvent.focus(field());
    fireEvent.blur(field());
    expect(block().className).toBe('shortcut-recorder');
    expect(field().value).toBe('');
  });

  it('takes every key: its default action and its way to the page are stopped', () => {
    const pageKeys = vi.fn();
    render(<Owned />);
    window.addEventListener('keydown', pageKeys);
    try {
      fireEvent.focus(field());
      for (const key of ['Tab', 'Enter', 'Control', 'Escape', 'f']) {
        const notPrevented = fireEvent.keyDown(field(), { key, ctrlKey: key === 'f' });
        expect(notPrevented).toBe(false);
      }
    } finally {
      window.removeEventListener('keydown', pageKeys);
    }
    expect(pageKeys).not.toHaveBeenCalled();
    expect(field().readOnly).toBe(true);
  });
});

describe('shortcutText', () => {
  it.each([
    ['CommandOrControl+Alt+D', 'Ctrl+Alt+D'],
    ['CmdOrCtrl+Shift+Space', 'Ctrl+Shift+Space'],
    ['Ctrl+Alt+R', 'Ctrl+Alt+R'],
    ['', ''],
  ])('shows %j as %j', (stored, shown) => {
    expect(shortcutText(stored)).toBe(shown);
  });
});
