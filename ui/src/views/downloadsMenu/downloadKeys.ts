export interface DownloadKeyActions {
  close: () => void;
  move: (step: 1 | -1) => void;
  insert: () => void;
  copyPath: () => void;
  copyFile: () => void;
  openLocation: () => void;
}

// The menu's keys, window-wide: Escape always; the others only while files are listed. Letters
// are compared in lower case so that Caps Lock changes nothing. Ctrl+C acts on the selected file
// even inside the search field.
export function handleDownloadKey(event: KeyboardEvent, hasFiles: boolean, actions: DownloadKeyActions): void {
  const run = (action: () => void) => {
    event.preventDefault();
    action();
  };
  if (event.key === 'Escape') return run(actions.close);
  if (!hasFiles) return;
  const command = event.ctrlKey || event.metaKey;
  const letter = event.key.toLowerCase();
  if (command && letter === 'c') return run(event.shiftKey ? actions.copyPath : actions.copyFile);
  if (command && letter === 'o') return run(actions.openLocation);
  switch (event.key) {
    case 'ArrowDown':
      return run(() => actions.move(1));
    case 'ArrowUp':
      return run(() => actions.move(-1));
    case 'Enter':
      return run(actions.insert);
  }
}
