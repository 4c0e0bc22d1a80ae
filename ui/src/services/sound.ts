import { invoke } from '../bridge';

// Feedback sounds from the embedded "/audio/" files. One audio element per file and window:
// a sound started again while it plays restarts instead of overlapping.

const AUDIO_BASE = '/audio/';
const cache = new Map<string, HTMLAudioElement>();
let audioFeedbackEnabled = true;

const audioSupported = () => typeof window !== 'undefined' && typeof window.Audio === 'function';

function elementFor(file: string): HTMLAudioElement {
  let element = cache.get(file);
  if (!element) {
    element = new Audio(AUDIO_BASE + file);
    cache.set(file, element);
  }
  return element;
}

export function playSound(file: string): void {
  if (!audioFeedbackEnabled || !audioSupported()) return;
  try {
    const element = elementFor(file);
    element.currentTime = 0;
    const playing = element.play();
    if (playing && typeof playing.catch === 'function') {
      playing.catch((error: unknown) => {
        const name = (error as { name?: string } | null)?.name;
        if (name === 'NotAllowedError' || name === 'AbortError') return;
        console.debug('Audio play deferred or interrupted:', error);
      });
    }
  } catch (error) {
    console.debug('Audio play failed:', error);
  }
}

export function preloadSounds(files: readonly string[]): void {
  if (!audioSupported()) return;
  for (const file of files) {
    if (cache.has(file)) continue;
    const element = new Audio(AUDIO_BASE + file);
    element.preload = 'auto';
    element.load();
    cache.set(file, element);
  }
}

export function setAudioFeedbackEnabled(on: boolean): void {
  audioFeedbackEnabled = on;
}

export function isAudioFeedbackEnabled(): boolean {
  return audioFeedbackEnabled;
}

// Once per window at start: the stored switch decides; no value, or a failed read, leaves it on.
export async function loadAudioFeedbackPreference(): Promise<void> {
  try {
    const value = await invoke<string | null>('get_preference', { key: 'audio_feedback' });
    if (value !== null && value !== undefined) audioFeedbackEnabled = value === 'true';
  } catch (error) {
    console.error('Failed to load audio feedback preference:', error);
  }
}

// For tests: a fresh window's state.
export function resetSoundsForTests(): void {
  cache.clear();
  audioFeedbackEnabled = true;
}
