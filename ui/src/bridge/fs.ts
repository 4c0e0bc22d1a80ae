import { invokePlugin } from './invoke';

// Files the user dropped on this page's window. The program reads a path only when it was dropped
// on the calling window; any other path is refused.

export async function readFile(path: string): Promise<Uint8Array> {
  const bytes = await invokePlugin<number[]>('fs', 'read_file', { path });
  return Uint8Array.from(bytes);
}
