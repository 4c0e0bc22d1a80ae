// Telling a YouTube source apart from a local file or a stream, by the video id it carries.
import type { MusicSourceType } from '../pomodoro/pomodoroStorage';

const VIDEO_ID = /^[A-Za-z0-9_-]{11}$/;
const YOUTUBE_HOSTS = new Set(['youtube.com', 'm.youtube.com', 'music.youtube.com', 'youtube-nocookie.com']);
const ID_PATHS = new Set(['embed', 'v', 'e', 'live', 'shorts']);

const idOrNull = (text: string | null | undefined) => (text && VIDEO_ID.test(text) ? text : null);

function parsedAddress(text: string): URL | null {
  try {
    return new URL(/^[a-z][a-z0-9+.-]*:\/\//i.test(text) ? text : `https://${text}`);
  } catch {
    return null;
  }
}

// The 11-character id of a bare id or of a YouTube address (watch pages, embed, v, e, live and
// shorts paths, the privacy-enhanced embed domain, YouTube Music and the short-link domain).
export function extractYouTubeId(source: string): string | null {
  const text = source.trim();
  if (VIDEO_ID.test(text)) return text;
  const address = parsedAddress(text);
  if (!address || !/^https?:$/.test(address.protocol)) return null;
  const host = address.hostname.toLowerCase().replace(/^www\./, '');
  const segments = address.pathname.split('/').filter(Boolean);
  if (host === 'youtu.be') return idOrNull(segments[0]);
  if (!YOUTUBE_HOSTS.has(host)) return null;
  if (segments[0] === 'watch') return idOrNull(address.searchParams.get('v'));
  if (segments[0] && ID_PATHS.has(segments[0])) return idOrNull(segments[1]);
  return null;
}

// Blank: none; a YouTube id: "youtube"; another web address: "preset" (a stream); else a file path.
export function classifyMusicSource(source: string): MusicSourceType | null {
  const text = source.trim();
  if (!text) return null;
  if (extractYouTubeId(text)) return 'youtube';
  if (/^https?:\/\//i.test(text)) return 'preset';
  return 'local';
}
