// How a key press in the shortcut recorder turns into a shortcut text such as "Ctrl+Shift+K".

export interface KeyPress {
  key: string;
  ctrlKey: boolean;
  altKey: boolean;
  shiftKey: boolean;
  metaKey: boolean;
}

export type RecorderOutcome =
  | { kind: 'ignore' } // a modifier alone: keep recording
  | { kind: 'cancel' } // keep the old value
  | { kind: 'clear' }
  | { kind: 'record'; shortcut: string };

const MODIFIER_KEYS = new Set(['Control', 'Shift', 'Alt', 'Meta']);

const NAMED_KEYS: Readonly<Record<string, string>> = {
  ' ': 'Space',
  '+': 'Plus',
  '-': 'Minus',
  ArrowUp: 'Up',
  ArrowDown: 'Down',
  ArrowLeft: 'Left',
  ArrowRight: 'Right',
};

export function keyName(key: string): string {
  const named = NAMED_KEYS[key];
  if (named !== undefined) return named;
  // One character (counted by code point, so an emoji or an accented letter is one).
  return [...key].length === 1 ? key.toUpperCase() : key;
}

// A stored shortcut as the recorder writes one: the stored defaults name the control key
// "CommandOrControl", a word for another desktop's keyboards.
export function shortcutText(shortcut: string): string {
  return shortcut
    .split('+')
    .map((part) => (/^(CommandOrControl|CmdOrCtrl|Control)$/i.test(part) ? 'Ctrl' : part))
    .join('+');
}

export function recorderOutcome(press: KeyPress): RecorderOutcome {
  if (MODIFIER_KEYS.has(press.key)) return { kind: 'ignore' };
  if (press.key === 'Escape') return { kind: 'cancel' };
  if (press.key === 'Backspace' && !press.ctrlKey && !press.altKey && !press.shiftKey) return { kind: 'clear' };
  const parts: string[] = [];
  if (press.ctrlKey) parts.push('Ctrl');
  if (press.altKey) parts.push('Alt');
  if (press.shiftKey) parts.push('Shift');
  if (press.metaKey) parts.push('Super');
  parts.push(keyName(press.key));
  return { kind: 'record', shortcut: parts.join('+') };
}
