// The questions the page asks before it deletes or imports.

export const FINAL_DELETE_CONFIRMATION = 'Are you sure? Confirm deletion to proceed. This cannot be undone.';

export function deleteGroupQuestion(name: string, snippetCount: number): string {
  const noun = snippetCount === 1 ? 'snippet' : 'snippets';
  return (
    `Delete group "${name}"?\n\n` +
    `Press OK: Delete group and all its snippets (${snippetCount} ${noun} will be deleted).\n` +
    'Press Cancel: Delete group only, keeping all snippets.'
  );
}

export const IMPORT_MODE_QUESTION =
  'Import Mode:\n\n' +
  'Press OK to replace existing snippets with the same keyword (Force Replace).\n' +
  'Press Cancel to add them as new snippets (Add Insert).';

export type ImportMode = 'replace' | 'add_insert';

export const importModeFor = (replace: boolean): ImportMode => (replace ? 'replace' : 'add_insert');

// A snippet file may carry variables that run commands or read web pages once expanded; such a
// file is refused before the program sees it.
const EXECUTABLE_TOKENS = ['#{script:', '#{inspect:'];

export const IMPORT_BLOCKED_MESSAGE =
  'Import blocked: the file contains an executable variable token (#{script:} or #{inspect:}) which can run code or read data. Remove it from the file and try again.';

export const holdsExecutableToken = (text: string) => EXECUTABLE_TOKENS.some((token) => text.includes(token));
