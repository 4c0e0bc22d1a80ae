import { useState } from 'react';
import { MusicSourcePanel, PresetPanel } from './MusicSourcePanel';
import { musicTimeText } from './musicTime';
import type { BackgroundMusic } from './useBackgroundMusic';

const RATES = [0.5, 0.75, 1, 1.25, 1.5, 2];
const SKIP_SECONDS = 15;
const RESTORED_VOLUME = 0.7;

// The background-music bar under the pomodoro controls.
export function MusicBar({ music }: { music: BackgroundMusic }) {
  const { status, player } = music;
  const [panel, setPanel] = useState<'presets' | 'custom' | null>(null);
  const [dragged, setDragged] = useState<number | null>(null);
  const track = status.currentTrack;
  const position = dragged ?? status.currentTime;
  return (
    <section className="pomo-music" aria-label="Background music">
      <div className="pomo-music-row">
        <button
          type="button"
          className="pomo-music-status"
          aria-label={status.isPlaying ? 'Pause music' : 'Play music'}
          onClick={music.togglePlay}
        >
          {status.isLoading ? <span className="pomo-music-spinner" /> : status.isPlaying ? '⏸' : '▶'}
        </button>
        <div className="pomo-music-info">
          <span className="pomo-music-title">{track?.title ?? 'No background music selected'}</span>
          {track && (
            <span className="pomo-music-meta">{`${track.sourceType.toUpperCase()} • ${status.playbackRate}x`}</span>
          )}
        </div>
        <button type="button" title="Rewind 15 seconds" aria-label="Rewind 15 seconds" onClick={() => player.seekRelative(-SKIP_SECONDS)}>
          ⏪
        </button>
        <button type="button" aria-label={status.isPlaying ? 'Pause' : 'Play'} onClick={music.togglePlay}>
          {status.isPlaying ? '⏸' : '▶'}
        </button>
        <button type="button" title="Forward 15 seconds" aria-label="Forward 15 seconds" onClick={() => player.seekRelative(SKIP_SECONDS)}>
          ⏩
        </button>
        {status.isPlaying && (
          <button type="button" aria-label="Stop" onClick={() => player.stop()}>
            ⏹
          </button>
        )}
        <button
          type="button"
          aria-label={status.volume > 0 ? 'Mute music' : 'Unmute music'}
          onClick={() => music.setVolume(status.volume > 0 ? 0 : RESTORED_VOLUME)}
        >
          {status.volume > 0 ? '🔊' : '🔇'}
        </button>
        <input
          type="range"
          aria-label="Music volume"
          min={0}
          max={1}
          step={0.05}
          value={status.volume}
          onChange={(event) => music.setVolume(Number(event.target.value))}
        />
        <select aria-label="Playback speed" value={status.playbackRate} onChange={(event) => music.setRate(Number(event.target.value))}>
          {RATES.map((rate) => (
            <option key={rate} value={rate}>{`${rate}x`}</option>
          ))}
        </select>
        <button type="button" aria-pressed={panel === 'presets'} onClick={() => setPanel(panel === 'presets' ? null : 'presets')}>
          Ambient Presets
        </button>
        <button type="button" aria-pressed={panel === 'custom'} onClick={() => setPanel(panel === 'custom' ? null : 'custom')}>
          Custom Audio Source
        </button>
      </div>
      {track && (
        <div className="pomo-music-scrubber">
          <span>{musicTimeText(position)}</span>
          <input
            type="range"
            aria-label="Music position"
            min={0}
            max={status.duration > 0 ? status.duration : 1}
            step={1}
            disabled={status.duration <= 0}
            value={status.duration > 0 ? position : 0}
            onChange={(event) => setDragged(Number(event.target.value))}
            onPointerUp={() => {
              if (dragged !== null) player.seekTo(dragged);
              setDragged(null);
            }}
            onKeyUp={() => {
              if (dragged !== null) player.seekTo(dragged);
              setDragged(null);
            }}
          />
          <span>{status.duration > 0 ? musicTimeText(status.duration) : 'LIVE'}</span>
        </div>
      )}
      {status.error && <p className="pomo-music-error">{`⚠️ ${status.error}`}</p>}
      {panel === 'presets' && <PresetPanel onChoose={(source, title) => music.loadSource(source, title)} />}
      {panel === 'custom' && <MusicSourcePanel music={music} />}
    </section>
  );
}
