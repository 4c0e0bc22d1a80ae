// Whether the page's looping animations may run, written on the root element as "data-motion"
// for the style sheet:
//   "live"  everything moves;
//   "calm"  the user has given the page no input for a while: decorative loops (the model
//           server's pulsing status dot) stand still, loops that show work go on;
//   "still" nobody can see the page move (it is hidden or covered, or its window, one that
//           takes the focus, has lost it): every loop is paused.
// A running animation costs a repaint every frame, which on a desktop without a graphics
// processor is most of a core. The user's wish for less motion is the style sheet's own test.

export type Motion = 'live' | 'calm' | 'still';

export const MOTION_ATTRIBUTE = 'motion';
export const IDLE_AFTER_MS = 15_000;

const INPUT_EVENTS = ['pointerdown', 'pointermove', 'keydown', 'wheel', 'touchstart'] as const;

export interface MotionGateOptions {
  // Whether the window's focus counts: not for overlays that never take it.
  followsFocus: boolean;
  idleAfterMs?: number;
  now?: () => number;
}

export function motionFor(state: { visible: boolean; focused: boolean; idle: boolean }): Motion {
  if (!state.visible || !state.focused) return 'still';
  return state.idle ? 'calm' : 'live';
}

// Starts following the page; returns the function that stops it.
export function startMotionGate({ followsFocus, idleAfterMs = IDLE_AFTER_MS, now = Date.now }: MotionGateOptions): () => void {
  const root = document.documentElement;
  let lastInput = now();
  let idleTimer: ReturnType<typeof setTimeout> | null = null;

  const idle = () => now() - lastInput >= idleAfterMs;
  const update = () => {
    const motion = motionFor({
      visible: document.visibilityState !== 'hidden',
      focused: !followsFocus || document.hasFocus(),
      idle: idle(),
    });
    if (root.dataset[MOTION_ATTRIBUTE] !== motion) root.dataset[MOTION_ATTRIBUTE] = motion;
  };
  // One timer at a time, armed for the moment the page would turn idle.
  const armIdleTimer = () => {
    if (idleTimer !== null) return;
    idleTimer = setTimeout(() => {
      idleTimer = null;
      update();
      if (!idle()) armIdleTimer();
    }, Math.max(0, lastInput + idleAfterMs - now()));
  };
  const onInput = () => {
    const wasIdle = idle();
    lastInput = now();
    if (wasIdle) update();
    armIdleTimer();
  };

  update();
  armIdleTimer();
  document.addEventListener('visibilitychange', update);
  window.addEventListener('focus', update);
  window.addEventListener('blur', update);
  for (const name of INPUT_EVENTS) window.addEventListener(name, onInput, { passive: true, capture: true });
  return () => {
    if (idleTimer !== null) clearTimeout(idleTimer);
    document.removeEventListener('visibilitychange', update);
    window.removeEventListener('focus', update);
    window.removeEventListener('blur', update);
    for (const name of INPUT_EVENTS) window.removeEventListener(name, onInput, { capture: true });
    delete root.dataset[MOTION_ATTRIBUTE];
  };
}
