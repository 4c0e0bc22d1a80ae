// The pomodoro page's keys. Keys typed into a field stay there; a focused slider keeps its arrows.

export interface PomodoroKeyActions {
  toggle: () => void;
  skip: () => void;
  resetRound: () => void;
  volume: (step: number) => void;
  toggleOverlay: () => void;
  toggleGallery: () => void;
  closeDialogs: () => void;
}

const VOLUME_STEP = 0.05;

function isTextTarget(target: EventTarget | null): boolean {
  if (!(target instanceof HTMLElement)) return false;
  if (target.isContentEditable || target instanceof HTMLTextAreaElement || target instanceof HTMLSelectElement) return true;
  return target instanceof HTMLInputElement && target.type !== 'range' && target.type !== 'checkbox';
}

const isSlider = (target: EventTarget | null) => target instanceof HTMLInputElement && target.type === 'range';

// Returns whether the key was the page's.
export function handlePomodoroKey(event: KeyboardEvent, act: PomodoroKeyActions): boolean {
  if (event.key === 'Escape') {
    act.closeDialogs();
    return true;
  }
  if (isTextTarget(event.target)) return false;
  const arrowsTaken = isSlider(event.target);
  const key = event.key.toLowerCase();
  if (event.key === ' ') act.toggle();
  else if ((event.altKey && key === 's') || (event.key === 'ArrowRight' && !arrowsTaken)) act.skip();
  else if ((event.altKey && key === 'r') || (event.key === 'ArrowLeft' && !arrowsTaken)) act.resetRound();
  else if (event.key === 'ArrowUp' && !arrowsTaken) act.volume(VOLUME_STEP);
  else if (event.key === 'ArrowDown' && !arrowsTaken) act.volume(-VOLUME_STEP);
  else if (key === 'm' && !event.altKey && !event.ctrlKey && !event.metaKey) act.toggleOverlay();
  else if (key === 't' && !event.altKey && !event.ctrlKey && !event.metaKey) act.toggleGallery();
  else return false;
  return true;
}

export const HOTKEY_ROWS: [string, string][] = [
  ['Space', 'Start or pause'],
  ['Alt+S / →', 'Skip phase'],
  ['Alt+R / ←', 'Reset round'],
  ['↑ / ↓', 'Volume up / down'],
  ['M', 'Toggle floating overlay'],
  ['T', 'Theme gallery'],
  ['Esc', 'Close dialogs'],
];
