import { invokePlugin } from './invoke';

// Hands an address or a file to the user's default application.

export function openUrl(url: string): Promise<void> {
  return invokePlugin<void>('opener', 'open_url', { url });
}

export function revealItemInDir(path: string): Promise<void> {
  return invokePlugin<void>('opener', 'reveal_item_in_dir', { path });
}

// Only the file this window has just saved through its save dialog; any other path is refused.
export function openPath(path: string): Promise<void> {
  return invokePlugin<void>('opener', 'open_path', { path });
}
