// The custom-time dialog's estimate of one whole cycle.

export interface CycleMinutes {
  focus: number;
  shortBreak: number;
  longBreak: number;
  rounds: number;
}

// "2h 10m", "2h" or "45m".
export function hoursAndMinutes(total: number): string {
  const hours = Math.floor(total / 60);
  const minutes = total % 60;
  if (hours === 0) return `${minutes}m`;
  return minutes === 0 ? `${hours}h` : `${hours}h ${minutes}m`;
}

export function cycleSummary({ focus, shortBreak, longBreak, rounds }: CycleMinutes) {
  const focusTotal = focus * rounds;
  const breakTotal = shortBreak * (rounds - 1) + longBreak;
  return {
    total: hoursAndMinutes(focusTotal + breakTotal),
    focusLine: `${rounds} Focus (${focusTotal}m)`,
    breakLine: `${rounds - 1} Short + 1 Long (${breakTotal}m)`,
  };
}

export const clamp = (value: number, min: number, max: number) => Math.min(max, Math.max(min, Math.round(value)));

const twoDigits = (value: number) => String(value).padStart(2, '0');
export const clockText = (seconds: number) => `${twoDigits(Math.floor(seconds / 60))}:${twoDigits(seconds % 60)}`;

// The dial's rotary minutes: the angle from the top, clockwise, as a share of 120 minutes.
export function dialMinutes(x: number, y: number): number {
  const angle = Math.atan2(x, -y);
  const turn = (angle < 0 ? angle + 2 * Math.PI : angle) / (2 * Math.PI);
  return clamp(turn * 120, 1, 120);
}
