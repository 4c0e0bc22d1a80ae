// The variables toolbar's buttons, in the order shown. A button either inserts its text, leaving
// the caret `caretBack` characters before its end (inside the braces when the user types the
// argument next), or opens one of the builders.

export type ToolbarAction = { insert: string; caretBack: number } | { open: 'dateTime' | 'inspect' };

export interface ToolbarButton {
  label: string;
  tooltip: string;
  action: ToolbarAction;
}

const insert = (text: string, caretBack = 0): ToolbarAction => ({ insert: text, caretBack });

export const TOOLBAR_BUTTONS: readonly ToolbarButton[] = [
  { label: 'Clipboard', tooltip: '#{clipboard}', action: insert('#{clipboard}') },
  { label: 'Date/Time', tooltip: 'Date/Time Builder', action: { open: 'dateTime' } },
  { label: 'Random', tooltip: '#{random:A|B|C} - Randomly chosen option', action: insert('#{random:}', 1) },
  {
    label: 'Password',
    tooltip: '#{password:16} - Cryptographically secure random password',
    action: insert('#{password:16}'),
  },
  { label: 'Script', tooltip: '#{script:code} - Rhai script evaluation', action: insert('#{script:}', 1) },
  { label: 'Cursor', tooltip: '#{cursor} - Final cursor position', action: insert('#{cursor}') },
  { label: 'Input', tooltip: '#{input:Label} - Form input variable', action: insert('#{input:}', 1) },
  { label: 'AI Prompt', tooltip: '#{ai:Prompt} - AI text generation', action: insert('#{ai:}', 1) },
  { label: 'Inspect', tooltip: 'Configure inspected website content', action: { open: 'inspect' } },
  { label: 'Snippet', tooltip: '#{snippet:keyword} - Include another snippet', action: insert('#{snippet:}', 1) },
];
