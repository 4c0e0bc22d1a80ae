import { useCallback, useEffect, useRef, useState } from 'react';
import { musicPlayer, type MusicStatus } from '../../../services/music/musicPlayer';
import {
  followTimer,
  lookUpVideoTitle,
  settingsWithLoadedTrack,
  settingsWithTitle,
  trackForFile,
  trackForSource,
} from '../../../services/music/musicSources';
import { extractYouTubeId } from '../../../services/music/youtubeIds';
import type { MusicSettings } from '../../../services/pomodoro/pomodoroStorage';
import type { PomodoroTimer } from '../../../services/pomodoro/usePomodoroTimer';

const FADE_IN_MS = 1000;
const FADE_OUT_MS = 800;

// The page's music: the player's status, the stored music settings kept in step with it, the
// timer's phases followed, and the ways the user loads sources.
export function useBackgroundMusic(timer: PomodoroTimer) {
  const player = musicPlayer();
  const [status, setStatus] = useState<MusicStatus>(() => player.getStatus());
  useEffect(() => player.subscribe(setStatus), [player]);
  const music = timer.config.music;
  const live = useRef({ music, updateConfig: timer.updateConfig });
  live.current = { music, updateConfig: timer.updateConfig };
  const objectAddress = useRef<string | null>(null);

  const store = useCallback((next: MusicSettings) => live.current.updateConfig({ music: next }), []);

  // A stored active track the player does not hold is loaded (e.g. chosen in another window).
  const activeId = music.activeTrack?.id ?? null;
  useEffect(() => {
    const { music: current } = live.current;
    const active = current.activeTrack;
    if (!active || player.getStatus().currentTrack?.id === active.id) return;
    const at = current.queue.findIndex((track) => track.id === active.id);
    if (current.queue.length > 1 && at >= 0) player.loadQueue(current.queue, at);
    else player.setTrack(active);
    player.setVolume(current.masterVolume ?? 0.7);
    player.setPlaybackRate(current.playbackRate ?? 1);
  }, [activeId, player]);

  // The player moved on by itself: the settings follow.
  const playingId = status.currentTrack?.id ?? null;
  useEffect(() => {
    const { music: current } = live.current;
    const playing = player.getStatus();
    if (!playing.currentTrack || playing.currentTrack.id === current.activeTrack?.id) return;
    store({ ...current, activeTrack: playing.currentTrack, queue: playing.queue });
  }, [playingId, player, store]);

  // The timer's running flag, phase and the music switches decide whether music plays. Turning
  // music on is not among them: loading a source turns it on and starts playing at once, which
  // a stopped timer must not fade out again.
  const { playDuringWork, playDuringBreak, autoPauseOnTimerPause, fadeOutOnPhaseChange } = music;
  const focus = timer.phase === 'work';
  useEffect(() => {
    const action = followTimer(live.current.music, timer.isRunning, focus);
    if (action === 'fade-in') player.fadeIn(FADE_IN_MS);
    else if (action === 'play') player.play();
    else if (action === 'fade-out' && player.getStatus().isPlaying) player.fadeOut(FADE_OUT_MS);
    else if (action === 'pause') player.pause();
  }, [timer.isRunning, focus, playDuringWork, playDuringBreak, autoPauseOnTimerPause, fadeOutOnPhaseChange, player]);

  const lookUpTitle = useCallback(
    (trackId: string, source: string, oldTitle: string) => {
      const videoId = extractYouTubeId(source);
      if (!videoId) return;
      void lookUpVideoTitle(videoId).then((title) => {
        if (!title || title === oldTitle) return;
        store(settingsWithTitle(live.current.music, trackId, title));
        player.retitle(trackId, title);
      });
    },
    [player, store],
  );

  const loadSource = useCallback(
    (source: string, title?: string): boolean => {
      const current = live.current.music;
      const track = trackForSource(source, current, { title, loop: true });
      if (!track) return false;
      store(settingsWithLoadedTrack(current, track));
      player.setTrack(track);
      player.play();
      if (track.sourceType === 'youtube' && !title) lookUpTitle(track.id, track.sourceUrlOrPath, track.title);
      return true;
    },
    [lookUpTitle, player, store],
  );

  const enqueueSource = useCallback(
    (source: string, title?: string) => {
      const current = live.current.music;
      const track = trackForSource(source, current, { title, loop: false });
      if (!track) return;
      player.enqueue(track);
      store({ ...current, enabled: true, queue: player.getStatus().queue });
      if (track.sourceType === 'youtube' && !title) lookUpTitle(track.id, track.sourceUrlOrPath, track.title);
    },
    [lookUpTitle, player, store],
  );

  const loadFile = useCallback(
    (file: File) => {
      if (objectAddress.current) URL.revokeObjectURL(objectAddress.current);
      const address = URL.createObjectURL(file);
      objectAddress.current = address;
      const current = live.current.music;
      const track = trackForFile(file.name, address, current);
      store({ ...current, enabled: true, activeTrack: track, queue: [track] });
      player.setTrack(track);
      player.play();
    },
    [player, store],
  );

  // Play or pause; with nothing loaded, the stored active track first.
  const togglePlay = useCallback(() => {
    const playing = player.getStatus();
    if (playing.isPlaying) return player.pause();
    const stored = live.current.music.activeTrack;
    if (!playing.currentTrack && stored) player.setTrack(stored);
    player.play();
  }, [player]);

  const setVolume = useCallback(
    (volume: number) => {
      player.setVolume(volume);
      store({ ...live.current.music, masterVolume: player.getStatus().volume });
    },
    [player, store],
  );
  const setRate = useCallback(
    (rate: number) => {
      player.setPlaybackRate(rate);
      store({ ...live.current.music, playbackRate: player.getStatus().playbackRate });
    },
    [player, store],
  );
  const clearUpcoming = useCallback(() => {
    player.clearUpcoming();
    store({ ...live.current.music, queue: player.getStatus().queue });
  }, [player, store]);
  const removeFromQueue = useCallback(
    (id: string) => {
      player.removeFromQueue(id);
      store({ ...live.current.music, queue: player.getStatus().queue });
    },
    [player, store],
  );

  return { status, music, player, loadSource, enqueueSource, loadFile, togglePlay, setVolume, setRate, clearUpcoming, removeFromQueue };
}

export type BackgroundMusic = ReturnType<typeof useBackgroundMusic>;
