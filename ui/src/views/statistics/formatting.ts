import type { PageText } from './labels';

// Number and time texts of the statistics page.

const CHARACTERS_PER_WORD = 5;
const COFFEE_BREAK_MINUTES = 15;

export const thousands = (value: number) => Math.round(value).toLocaleString('en-US');

// The typing time a number of characters stands for at `wpm` words per minute: "0m", "32s",
// "10m" or "4h 0m".
export function durationText(characters: number, wpm: number): string {
  if (characters <= 0) return '0m';
  const minutes = characters / (wpm * CHARACTERS_PER_WORD);
  if (minutes < 1) return `${Math.round(minutes * 60)}s`;
  const hours = Math.floor(minutes / 60);
  const rest = Math.round(minutes - hours * 60);
  return hours === 0 ? `${rest}m` : `${hours}h ${rest}m`;
}

// Coffee breaks of a quarter hour each in the typing time saved; at least one once anything was saved.
export function coffeeBreaks(characters: number, wpm: number): number {
  if (characters <= 0) return 0;
  return Math.max(1, Math.floor(characters / (wpm * CHARACTERS_PER_WORD * COFFEE_BREAK_MINUTES)));
}

// "0m", "45m" or "1h 5m" for a number of minutes.
export function minutesText(minutes: number): string {
  if (minutes <= 0) return '0m';
  if (minutes < 60) return `${Math.round(minutes)}m`;
  const hours = Math.floor(minutes / 60);
  return `${hours}h ${Math.round(minutes - hours * 60)}m`;
}

export function peakHourText([hour, count]: readonly [number, number]): string {
  return count > 0 ? `${String(hour).padStart(2, '0')}:00` : '—';
}

// How long ago a stored time was: "Just now", "5m ago", "3h ago" or "2d ago".
export function ageText(text: PageText, isoTime: string, now: number): string {
  const seconds = Math.max(0, (now - new Date(isoTime).getTime()) / 1000);
  if (!(seconds >= 60)) return text('relJustNow', 'Just now');
  const minutes = Math.floor(seconds / 60);
  if (minutes < 60) return text('relMinutesAgo', '{0}m ago', minutes);
  const hours = Math.floor(minutes / 60);
  if (hours < 24) return text('relHoursAgo', '{0}h ago', hours);
  return text('relDaysAgo', '{0}d ago', Math.floor(hours / 24));
}

export const percentText = (value: number) => `${Math.round(value)}%`;
