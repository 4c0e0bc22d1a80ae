// What each plain variables toolbar button inserts, and how many characters back from the end of
// it the caret goes: one for a variable whose argument the user types next.
export const TOOLBAR_INSERTIONS = [
  ['Clipboard', '#{clipboard}', 0],
  ['Random', '#{random:}', 1],
  ['Password', '#{password:16}', 0],
  ['Script', '#{script:}', 1],
  ['Cursor', '#{cursor}', 0],
  ['Input', '#{input:}', 1],
  ['AI Prompt', '#{ai:}', 1],
  ['Snippet', '#{snippet:}', 1],
] as const;
