import { getCurrentWindow } from '../../bridge';

// Brings the main window forward when something asks it to open a page.
export async function bringMainWindowForward({ restore }: { restore: boolean }): Promise<void> {
  const window = getCurrentWindow();
  try {
    await window.show();
    if (restore) await window.unminimize().catch(() => undefined);
    await window.setFocus();
  } catch (error) {
    console.warn('Failed to bring the main window forward:', error);
  }
}
