import { beforeEach, describe, expect, it, vi } from 'vitest';
import type { MusicTrack } from '../pomodoro/pomodoroStorage';
import { audioAddress, MusicPlayer } from './musicPlayer';

vi.mock('../../bridge', () => ({ mediaUrl: (path: string) => `/media/${encodeURIComponent(path)}?wt=T` }));

const stream = (n: number): MusicTrack => ({
  id: `t${n}`,
  title: `Track ${n}`,
  sourceType: 'preset',
  sourceUrlOrPath: `https://radio.example/${n}.mp3`,
  volume: 1,
  playbackRate: 1,
  loop: false,
});

beforeEach(() => {
  vi.spyOn(HTMLMediaElement.prototype, 'play').mockResolvedValue(undefined);
  vi.spyOn(HTMLMediaElement.prototype, 'pause').mockReturnValue(undefined);
});

describe('music player queue', () => {
  it('enqueues behind the current track, up to 50, and never removes the current one', () => {
    const player = new MusicPlayer();
    player.enqueue(stream(0));
    expect(player.getStatus()).toMatchObject({ currentTrack: { id: 't0' }, queue: [{ id: 't0' }] });
    for (let n = 1; n < 60; n += 1) player.enqueue(stream(n));
    expect(player.getStatus().queue).toHaveLength(50);
    expect(player.getStatus().queue.at(-1)!.id).toBe('t49');

    player.removeFromQueue('t0');
    player.removeFromQueue('t3');
    expect(player.getStatus().queue.map((track) => track.id).slice(0, 4)).toEqual(['t0', 't1', 't2', 't4']);
    player.clearUpcoming();
    expect(player.getStatus().queue.map((track) => track.id)).toEqual(['t0']);
  });

  it('starts a loaded queue at a clamped index and moves on, then stops at the end', () => {
    const player = new MusicPlayer();
    player.loadQueue([stream(1), stream(2)], 9);
    expect(player.getStatus()).toMatchObject({ currentTrack: { id: 't2' }, queueIndex: 1 });
    player.loadQueue([stream(1), stream(2)], -3);
    player.next();
    expect(player.getStatus().currentTrack!.id).toBe('t2');
    player.next();
    expect(player.getStatus()).toMatchObject({ currentTrack: { id: 't2' }, isPlaying: false, currentTime: 0 });
  });

  it('clamps volume, rate and seeking, and tells a subscriber at once', () => {
    const player = new MusicPlayer();
    const seen: number[] = [];
    const stop = player.subscribe((status) => seen.push(status.volume));
    expect(seen).toEqual([0.7]);
    player.setVolume(3);
    player.setPlaybackRate(9);
    player.setTrack(stream(1));
    player.seekTo(999_999);
    expect(player.getStatus()).toMatchObject({ volume: 1, playbackRate: 2, currentTime: 86_400 });
    player.seekRelative(-100_000);
    expect(player.getStatus().currentTime).toBe(0);
    stop();
  });

  it('reports a YouTube source without an id', () => {
    const player = new MusicPlayer();
    player.setTrack({ ...stream(1), sourceType: 'youtube', sourceUrlOrPath: 'https://youtube.com/watch?v=short' });
    expect(player.getStatus().error).toBe('Invalid YouTube URL or Video ID');
  });

  it('plays typed local paths through the media route only', () => {
    expect(audioAddress({ ...stream(1), sourceType: 'local', sourceUrlOrPath: 'C:\\music\\a b.mp3' })).toBe(
      '/media/C%3A%2Fmusic%2Fa%20b.mp3?wt=T',
    );
    expect(audioAddress({ ...stream(1), sourceType: 'local', sourceUrlOrPath: 'blob:http://x/1' })).toBe('blob:http://x/1');
    expect(audioAddress(stream(1))).toBe('https://radio.example/1.mp3');
  });
});
