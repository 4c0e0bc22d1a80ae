import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { IDLE_AFTER_MS, motionFor, startMotionGate } from './motionGate';

const motion = () => document.documentElement.dataset.motion;

describe('motionFor', () => {
  it.each([
    [{ visible: true, focused: true, idle: false }, 'live'],
    [{ visible: true, focused: true, idle: true }, 'calm'],
    [{ visible: true, focused: false, idle: false }, 'still'],
    [{ visible: false, focused: true, idle: false }, 'still'],
  ] as const)('%j is %s', (state, expected) => expect(motionFor(state)).toBe(expected));
});

describe('startMotionGate', () => {
  let focused = true;
  let stop: () => void = () => {};
  beforeEach(() => {
    vi.useFakeTimers();
    focused = true;
    vi.spyOn(document, 'hasFocus').mockImplementation(() => focused);
  });
  afterEach(() => {
    stop();
    vi.restoreAllMocks();
    vi.useRealTimers();
  });

  it('calms down after a while without input and comes back alive on input', () => {
    stop = startMotionGate({ followsFocus: true });
    expect(motion()).toBe('live');
    vi.advanceTimersByTime(IDLE_AFTER_MS - 1000);
    window.dispatchEvent(new Event('keydown'));
    vi.advanceTimersByTime(IDLE_AFTER_MS - 1);
    expect(motion()).toBe('live');
    vi.advanceTimersByTime(1);
    expect(motion()).toBe('calm');
    window.dispatchEvent(new Event('pointermove'));
    expect(motion()).toBe('live');
  });

  it('stops every loop when a window that takes the focus loses it, but not for an overlay', () => {
    stop = startMotionGate({ followsFocus: true });
    focused = false;
    window.dispatchEvent(new Event('blur'));
    expect(motion()).toBe('still');
    focused = true;
    window.dispatchEvent(new Event('focus'));
    expect(motion()).toBe('live');
    stop();

    focused = false;
    stop = startMotionGate({ followsFocus: false });
    window.dispatchEvent(new Event('blur'));
    expect(motion()).toBe('live');
  });

  it('stops every loop while the page is hidden, and leaves the page alone once stopped', () => {
    stop = startMotionGate({ followsFocus: false });
    const visibility = vi.spyOn(document, 'visibilityState', 'get').mockReturnValue('hidden');
    document.dispatchEvent(new Event('visibilitychange'));
    expect(motion()).toBe('still');
    visibility.mockReturnValue('visible');
    stop();
    expect(motion()).toBeUndefined();
    document.dispatchEvent(new Event('visibilitychange'));
    expect(motion()).toBeUndefined();
  });
});
