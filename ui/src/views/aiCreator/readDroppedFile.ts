import { invokePlugin } from '../../bridge';

// The bytes of a file dropped on this window; the program serves only such paths.
export async function readDroppedFile(path: string): Promise<Uint8Array> {
  const answer = await invokePlugin<unknown>('fs', 'read_file', { path });
  if (Array.isArray(answer)) return Uint8Array.from(answer as number[]);
  throw new Error(`Unexpected answer when reading ${path}`);
}
