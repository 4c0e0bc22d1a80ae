import type { PomodoroPhase } from './pomodoroLog';

// The timer's synthesized sounds. One audio context per page, created on first use (again after
// it was closed), resumed when suspended and suspended again once the last sound has died away.

type Tone = { type: OscillatorType; frequency: number; start: number; end: number };

let context: AudioContext | null = null;
let idleTimer: ReturnType<typeof setTimeout> | null = null;

function audio(): AudioContext | null {
  if (typeof AudioContext !== 'function') return null;
  if (context === null || context.state === 'closed') context = new AudioContext();
  if (context.state === 'suspended') void context.resume().catch(() => undefined);
  return context;
}

function suspendAfter(ms: number): void {
  if (idleTimer !== null) clearTimeout(idleTimer);
  idleTimer = setTimeout(() => {
    idleTimer = null;
    void context?.suspend().catch(() => undefined);
  }, ms);
}

// A chime: one envelope rising linearly to the volume, then falling exponentially.
function chime(volume: number, rise: number, fall: number, tones: readonly Tone[], idleMs: number): void {
  const ctx = audio();
  if (!ctx || volume <= 0) return;
  const now = ctx.currentTime;
  const gain = ctx.createGain();
  gain.gain.setValueAtTime(0, now);
  gain.gain.linearRampToValueAtTime(volume, now + rise);
  gain.gain.exponentialRampToValueAtTime(0.0001, now + fall);
  gain.connect(ctx.destination);
  for (const tone of tones) {
    const oscillator = ctx.createOscillator();
    oscillator.type = tone.type;
    oscillator.frequency.setValueAtTime(tone.frequency, now);
    oscillator.connect(gain);
    oscillator.start(now + tone.start);
    oscillator.stop(now + tone.end);
  }
  suspendAfter(idleMs);
}

const spread = (type: OscillatorType, frequencies: number[], gap: number, length: number): Tone[] =>
  frequencies.map((frequency, index) => ({ type, frequency, start: index * gap, end: index * gap + length }));

export function playPhaseChime(phase: PomodoroPhase, volume: number): void {
  try {
    if (phase === 'work') {
      chime(volume, 0.05, 1.6, [
        { type: 'sine', frequency: 659.25, start: 0, end: 0.7 },
        { type: 'sine', frequency: 987.77, start: 0.25, end: 1.5 },
      ], 3000);
    } else if (phase === 'shortBreak') {
      chime(volume, 0.04, 1.8, spread('sine', [523.25, 659.25, 783.99], 0.18, 0.8), 3000);
    } else {
      chime(volume, 0.04, 2.2, spread('triangle', [392, 523.25, 659.25, 1046.5], 0.15, 1.2), 3500);
    }
  } catch (error) {
    console.debug('Pomodoro chime failed:', error);
  }
}

// A short sweep: the button click and the tick.
function sweep(type: OscillatorType, from: number, to: number, seconds: number, gainValue: number, idleMs: number): void {
  try {
    const ctx = audio();
    if (!ctx || gainValue <= 0) return;
    const now = ctx.currentTime;
    const gain = ctx.createGain();
    gain.gain.setValueAtTime(gainValue, now);
    gain.gain.exponentialRampToValueAtTime(0.001, now + seconds);
    gain.connect(ctx.destination);
    const oscillator = ctx.createOscillator();
    oscillator.type = type;
    oscillator.frequency.setValueAtTime(from, now);
    oscillator.frequency.exponentialRampToValueAtTime(to, now + seconds);
    oscillator.connect(gain);
    oscillator.start(now);
    oscillator.stop(now + seconds);
    suspendAfter(idleMs);
  } catch (error) {
    console.debug('Pomodoro sound failed:', error);
  }
}

export const playButtonSound = (volume: number) => sweep('sine', 1200, 400, 0.02, volume * 0.4, 2000);
export const playTickSound = (volume: number) => sweep('triangle', 750, 180, 0.025, volume * 0.25, 15000);
