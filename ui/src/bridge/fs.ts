import { invokePlugin } from './invoke';

// Files the user handed to this page's window: dropped on it, picked in its dialogs or opened with
// the program. The program reads no other path, and writes only inside its own folder or to the
// path just chosen in this window's save dialog.

export async function readFile(path: string): Promise<Uint8Array> {
  const bytes = await invokePlugin<ArrayBuffer | number[]>('fs', 'read_file', { path });
  return bytes instanceof ArrayBuffer ? new Uint8Array(bytes) : Uint8Array.from(bytes);
}

export function readTextFile(path: string): Promise<string> {
  return invokePlugin<string>('fs', 'read_text_file', { path });
}

export async function writeTextFile(path: string, contents: string): Promise<void> {
  await invokePlugin<null>('fs', 'write_text_file', { path, contents });
}
