// The program's windows as the test control reports them.
import { control } from './program.mjs';

// The window's state ({label, visible, focused, x, y, width, height}: position and inner size in
// physical pixels), or undefined while it does not exist.
export async function windowState(label) {
  const windows = await control('windows');
  return windows.find((window) => window.label === label);
}

// Hides the window if an earlier test left it on screen.
export async function putAway(label) {
  if ((await windowState(label))?.visible) await control('close-window', { label });
}

export async function appText(exe) {
  return (await control('app-text', { exe })).text;
}
