// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { DEFAULT_MUSIC_SETTINGS, type MusicSettings } from '../pomodoro/pomodoroStorage';
import { followTimer, settingsWithLoadedTrack, settingsWithTitle, trackForSource } from './musicSources';

const settings = (change: Partial<MusicSettings> = {}): MusicSettings => ({ ...DEFAULT_MUSIC_SETTINGS, ...change });
const track = (source: string, now: number) => trackForSource(source, settings(), { loop: true, now })!;

describe('music sources', () => {
  it.each([
    ['dQw4w9WgXcQ', 'youtube', 'YouTube: dQw4w9WgXcQ'],
    ['  https://youtu.be/dQw4w9WgXcQ  ', 'youtube', 'YouTube: dQw4w9WgXcQ'],
    ['C:/music/a.mp3', 'local', 'a.mp3'],
    ['C:\\music\\b.ogg', 'local', 'b.ogg'],
    ['/', 'local', 'Local Audio File'],
    ['https://radio.example/stream.mp3', 'preset', 'https://radio.example/stream.mp3'],
  ])('%s is a %s source titled %s', (source, type, title) => {
    const made = track(source, 7);
    expect(made).toMatchObject({ id: 'track-7', sourceType: type, title, volume: 1, playbackRate: 1, loop: true });
    expect(made.sourceUrlOrPath).toBe(source.trim());
  });

  it('makes nothing of a blank source and keeps a given title and the rate', () => {
    expect(trackForSource('   ', settings(), { loop: true })).toBeNull();
    expect(trackForSource('dQw4w9WgXcQ', settings({ playbackRate: 1.5 }), { title: 'Lofi', loop: false })).toMatchObject({
      title: 'Lofi',
      playbackRate: 1.5,
      loop: false,
    });
  });

  it('moves a reloaded source to the front of the recent list and keeps eight', () => {
    let state = settings();
    for (let n = 1; n <= 9; n += 1) state = settingsWithLoadedTrack(state, track(`C:/music/${n}.mp3`, n));
    expect(state.recentTracks.map((entry) => entry.title)).toEqual(['9.mp3', '8.mp3', '7.mp3', '6.mp3', '5.mp3', '4.mp3', '3.mp3', '2.mp3']);
    state = settingsWithLoadedTrack(state, track('C:/music/5.mp3', 10));
    expect(state.recentTracks.map((entry) => entry.title)).toEqual(['5.mp3', '9.mp3', '8.mp3', '7.mp3', '6.mp3', '4.mp3', '3.mp3', '2.mp3']);
    expect(state).toMatchObject({ enabled: true, activeTrack: { id: 'track-10' }, queue: [{ id: 'track-10' }] });
  });

  it('puts a looked-up title everywhere the track is stored', () => {
    const loaded = settingsWithLoadedTrack(settings(), track('dQw4w9WgXcQ', 1));
    const titled = settingsWithTitle(loaded, 'track-1', 'Real title');
    expect([titled.activeTrack!.title, titled.queue[0]!.title, titled.recentTracks[0]!.title]).toEqual(['Real title', 'Real title', 'Real title']);
  });
});

describe('music following the timer', () => {
  const on = (change: Partial<MusicSettings> = {}) => settings({ enabled: true, activeTrack: track('C:/a.mp3', 1), ...change });
  it.each([
    ['running focus, fading', on(), true, true, 'fade-in'],
    ['running focus, cutting', on({ fadeOutOnPhaseChange: false }), true, true, 'play'],
    ['paused focus with auto-pause', on(), false, true, 'fade-out'],
    ['paused focus without auto-pause keeps playing', on({ autoPauseOnTimerPause: false }), false, true, 'none'],
    ['a break without break music fades out', on({ autoPauseOnTimerPause: false }), true, false, 'fade-out'],
    ['a break with break music plays', on({ playDuringBreak: true, fadeOutOnPhaseChange: false }), true, false, 'play'],
    ['music off', on({ enabled: false }), true, true, 'none'],
    ['no active track', on({ activeTrack: null }), true, true, 'none'],
  ])('%s', (_name, state, running, focus, action) => {
    expect(followTimer(state, running, focus)).toBe(action);
  });
});
