import type { MusicSettings, MusicSourceType, MusicTrack } from '../pomodoro/pomodoroStorage';
import { classifyMusicSource, extractYouTubeId } from './youtubeIds';

// Turning what the user typed or chose into tracks, and the music settings that follow.

const RECENT_LIMIT = 8;

const lastPathElement = (path: string) => path.replace(/\\/g, '/').split('/').filter(Boolean).pop() ?? '';

function defaultTitle(source: string, type: MusicSourceType): string {
  if (type === 'youtube') {
    const id = extractYouTubeId(source);
    return id ? `YouTube: ${id}` : 'YouTube Stream';
  }
  if (type === 'local') return lastPathElement(source) || 'Local Audio File';
  return source;
}

// A track for a typed source; none for a blank one. Loaded tracks loop, queued ones do not.
export function trackForSource(
  source: string,
  settings: MusicSettings,
  options: { title?: string; loop: boolean; now?: number },
): MusicTrack | null {
  const text = source.trim();
  const type = classifyMusicSource(text);
  if (!type) return null;
  return {
    id: `track-${options.now ?? Date.now()}`,
    title: options.title || defaultTitle(text, type),
    sourceType: type,
    sourceUrlOrPath: text,
    volume: 1,
    playbackRate: settings.playbackRate || 1,
    loop: options.loop,
  };
}

// The settings once `track` is loaded: on, the track alone in the queue, and first among the
// recent sources (without another entry of the same source), at most eight of them.
export function settingsWithLoadedTrack(settings: MusicSettings, track: MusicTrack): MusicSettings {
  const recent = [track, ...settings.recentTracks.filter((entry) => entry.sourceUrlOrPath !== track.sourceUrlOrPath)];
  return { ...settings, enabled: true, activeTrack: track, queue: [track], recentTracks: recent.slice(0, RECENT_LIMIT) };
}

// A looked-up title replaces the old one wherever the track is stored.
export function settingsWithTitle(settings: MusicSettings, trackId: string, title: string): MusicSettings {
  const retitle = (track: MusicTrack) => (track.id === trackId ? { ...track, title } : track);
  return {
    ...settings,
    activeTrack: settings.activeTrack ? retitle(settings.activeTrack) : null,
    queue: settings.queue.map(retitle),
    recentTracks: settings.recentTracks.map(retitle),
  };
}

// A browsed file, played from an in-memory object address.
export function trackForFile(fileName: string, address: string, settings: MusicSettings, now = Date.now()): MusicTrack {
  return {
    id: `local-${now}`,
    title: fileName,
    sourceType: 'local',
    sourceUrlOrPath: address,
    volume: 1,
    playbackRate: settings.playbackRate || 1,
    loop: true,
  };
}

export const OEMBED_ADDRESS = 'https://www.youtube.com/oembed';

// The video's title from YouTube's oEmbed service; none on any failure.
export async function lookUpVideoTitle(videoId: string): Promise<string | null> {
  try {
    const watch = `https://www.youtube.com/watch?v=${encodeURIComponent(videoId)}`;
    const response = await fetch(`${OEMBED_ADDRESS}?url=${encodeURIComponent(watch)}&format=json`, {
      credentials: 'omit',
      referrerPolicy: 'no-referrer',
    });
    if (!response.ok) return null;
    const body = (await response.json()) as { title?: unknown };
    const title = typeof body.title === 'string' ? body.title.trim() : '';
    return title || null;
  } catch {
    return null;
  }
}

// Whether the timer wants music now.
export function musicWanted(settings: MusicSettings, phaseIsFocus: boolean): boolean {
  return phaseIsFocus ? settings.playDuringWork : settings.playDuringBreak;
}

export type MusicFollowAction = 'fade-in' | 'play' | 'fade-out' | 'pause' | 'none';

// What the music does when the timer runs, stops or changes phase.
export function followTimer(settings: MusicSettings, running: boolean, phaseIsFocus: boolean): MusicFollowAction {
  if (!settings.enabled || !settings.activeTrack) return 'none';
  const wanted = musicWanted(settings, phaseIsFocus);
  if (running && wanted) return settings.fadeOutOnPhaseChange ? 'fade-in' : 'play';
  if (settings.autoPauseOnTimerPause || !wanted) return settings.fadeOutOnPhaseChange ? 'fade-out' : 'pause';
  return 'none';
}
