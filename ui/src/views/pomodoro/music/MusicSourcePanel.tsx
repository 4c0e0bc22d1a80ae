import { useState, type FormEvent } from 'react';
import { invoke } from '../../../bridge';
import type { BackgroundMusic } from './useBackgroundMusic';

interface VideoResult {
  videoId: string;
  title: string;
  channelTitle: string;
  thumbnailUrl: string;
}

// The four ambient presets: YouTube videos chosen for their category.
export const AMBIENT_PRESETS = [
  { category: 'Lofi', title: 'Lofi Girl — Beats to relax/study to', source: 'https://www.youtube.com/watch?v=jfKfPfyJRdk' },
  { category: 'Focus', title: 'Deep Focus — Ambient Study Music', source: 'https://www.youtube.com/watch?v=lTRiuFIWV54' },
  { category: 'Nature', title: 'Gentle Rain & Thunder Sleep / Study', source: 'https://www.youtube.com/watch?v=mPZkdNFkNps' },
  { category: 'Ambiance', title: 'Coffee Shop Ambience & Background Jazz', source: 'https://www.youtube.com/watch?v=h2zkV-l_TbY' },
];

export function PresetPanel({ onChoose }: { onChoose: (source: string, title: string) => void }) {
  return (
    <div className="pomo-music-panel">
      <h4>✨ Curated Background Ambiance</h4>
      <div className="pomo-music-presets">
        {AMBIENT_PRESETS.map((preset) => (
          <button type="button" key={preset.category} className="pomo-music-preset" onClick={() => onChoose(preset.source, preset.title)}>
            <span className="pomo-music-preset-category">{preset.category}</span>
            <span>{preset.title}</span>
          </button>
        ))}
      </div>
    </div>
  );
}

const errorText = (error: unknown) => (typeof error === 'string' ? error : error instanceof Error ? error.message : String(error));

export function MusicSourcePanel({ music }: { music: BackgroundMusic }) {
  const [query, setQuery] = useState('');
  const [searching, setSearching] = useState(false);
  const [results, setResults] = useState<VideoResult[] | null>(null);
  const [searchError, setSearchError] = useState<string | null>(null);
  const [source, setSource] = useState('');
  const { status, music: settings } = music;

  const search = async (event?: FormEvent) => {
    event?.preventDefault();
    const text = query.trim();
    if (!text || searching) return;
    setSearching(true);
    setSearchError(null);
    try {
      setResults(await invoke<VideoResult[]>('search_youtube_music_cmd', { query: text, maxResults: 8 }));
    } catch (error) {
      setResults(null);
      setSearchError(errorText(error));
    } finally {
      setSearching(false);
    }
  };
  const loadTyped = (event?: FormEvent) => {
    event?.preventDefault();
    if (music.loadSource(source)) setSource('');
  };
  const watch = (videoId: string) => `https://www.youtube.com/watch?v=${videoId}`;

  return (
    <div className="pomo-music-panel">
      <form className="pomo-music-search" onSubmit={(event) => void search(event)}>
        <input
          aria-label="Search YouTube"
          placeholder="Search YouTube for music (e.g. lofi, ambient)"
          value={query}
          onChange={(event) => setQuery(event.target.value)}
        />
        <button type="submit" aria-label="Search">
          {searching ? <span className="pomo-music-spinner" /> : '🔍'}
        </button>
      </form>
      {searchError && <p className="pomo-music-error">{`⚠️ ${searchError}`}</p>}
      {results && results.length === 0 && <p className="pomo-music-empty">No results found</p>}
      {results && results.length > 0 && (
        <ul className="pomo-music-results">
          {results.map((result) => (
            <li key={result.videoId} className="pomo-music-result">
              <button type="button" className="pomo-music-result-main" onClick={() => music.loadSource(watch(result.videoId), result.title)}>
                {result.thumbnailUrl && <img src={result.thumbnailUrl} alt="" width={64} height={36} />}
                <span className="pomo-music-result-text">
                  <span className="pomo-music-result-title">{result.title}</span>
                  <span className="pomo-music-result-channel">{result.channelTitle}</span>
                </span>
              </button>
              <button type="button" title="Add to queue" aria-label="Add to queue" onClick={() => music.enqueueSource(watch(result.videoId), result.title)}>
                +
              </button>
            </li>
          ))}
        </ul>
      )}
      <form className="pomo-music-source" onSubmit={loadTyped}>
        <input
          aria-label="Audio source"
          placeholder="Paste local file path (e.g. C:/audio.mp3) or YouTube/YouTube Music URL"
          value={source}
          onChange={(event) => setSource(event.target.value)}
        />
        <button type="submit" aria-label="Play source">
          ▶
        </button>
        <label className="pomo-music-browse">
          Browse
          <input
            type="file"
            accept="audio/*"
            aria-label="Browse"
            onChange={(event) => {
              const file = event.target.files?.[0];
              event.target.value = '';
              if (file) music.loadFile(file);
            }}
          />
        </label>
      </form>
      {settings.recentTracks.length > 0 && (
        <div className="pomo-music-recent">
          <span>Recent Audio Sources:</span>
          {settings.recentTracks.map((track) => (
            <button type="button" key={track.id} onClick={() => music.loadSource(track.sourceUrlOrPath, track.title)}>
              {track.title}
            </button>
          ))}
        </div>
      )}
      {status.queue.length > 1 && (
        <div className="pomo-music-queue">
          <div className="pomo-music-queue-head">
            <span>Up next:</span>
            <button type="button" onClick={() => music.player.next()}>
              ⏭ Next
            </button>
            <button type="button" onClick={music.clearUpcoming}>
              Clear upcoming
            </button>
          </div>
          <ol>
            {status.queue.map((track, index) => (
              <li key={track.id} className={index === status.queueIndex ? 'current' : ''}>
                <span>{track.title}</span>
                {index === status.queueIndex ? (
                  <span> ▶</span>
                ) : (
                  <button type="button" aria-label={`Remove ${track.title}`} onClick={() => music.removeFromQueue(track.id)}>
                    ✕
                  </button>
                )}
              </li>
            ))}
          </ol>
        </div>
      )}
    </div>
  );
}
