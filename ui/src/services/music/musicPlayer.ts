import { mediaUrl } from '../../bridge';
import type { MusicTrack } from '../pomodoro/pomodoroStorage';
import { extractYouTubeId } from './youtubeIds';
import { YouTubeFrame, youtubeErrorText, type YouTubeHostEvent } from './youtubeFrame';

// The page's one background-music player: a local file or stream through an audio element, or a
// YouTube video through the sandboxed frame. Failures are reported in the status, never thrown.

export interface MusicStatus {
  isPlaying: boolean;
  isLoading: boolean;
  currentTrack: MusicTrack | null;
  queue: MusicTrack[];
  queueIndex: number;
  volume: number;
  playbackRate: number;
  currentTime: number;
  duration: number;
  error: string | null;
}

type Listener = (status: MusicStatus) => void;

const QUEUE_LIMIT = 50;
const UNKNOWN_DURATION_LIMIT = 86_400;
const FADE_STEPS = 15;
const POLL_MS = 500;
const YOUTUBE_WAIT_MS = 10_000;
const clamp = (value: number, low: number, high: number) => Math.min(high, Math.max(low, value));

// The address an audio element plays: local paths through the program's media route.
export function audioAddress(track: MusicTrack): string {
  if (track.sourceType !== 'local' || /^(blob|data|https?):/i.test(track.sourceUrlOrPath)) return track.sourceUrlOrPath;
  return mediaUrl(track.sourceUrlOrPath.replace(/\\/g, '/'));
}

export class MusicPlayer {
  private status: MusicStatus = {
    isPlaying: false,
    isLoading: false,
    currentTrack: null,
    queue: [],
    queueIndex: -1,
    volume: 0.7,
    playbackRate: 1,
    currentTime: 0,
    duration: 0,
    error: null,
  };
  private readonly listeners = new Set<Listener>();
  private audio: HTMLAudioElement | null = null;
  private youtube: YouTubeFrame | null = null;
  private youtubeActive = false;
  private playWanted = false;
  private poll: ReturnType<typeof setInterval> | null = null;
  private fade: ReturnType<typeof setInterval> | null = null;
  private youtubeDeadline: ReturnType<typeof setTimeout> | null = null;
  private objectAddress: string | null = null;

  subscribe(listener: Listener): () => void {
    this.listeners.add(listener);
    listener(this.getStatus());
    return () => this.listeners.delete(listener);
  }

  getStatus(): MusicStatus {
    return { ...this.status, queue: [...this.status.queue] };
  }

  setTrack(track: MusicTrack | null): void {
    this.update({ queue: track ? [track] : [], queueIndex: track ? 0 : -1 });
    this.apply(track);
  }

  loadQueue(tracks: MusicTrack[], startIndex = 0): void {
    if (tracks.length === 0) return this.setTrack(null);
    const index = clamp(Math.trunc(startIndex), 0, tracks.length - 1);
    this.update({ queue: [...tracks], queueIndex: index });
    this.apply(tracks[index]!);
    this.play();
  }

  next(): void {
    const { queue, queueIndex } = this.status;
    if (queueIndex + 1 >= queue.length) return this.stop();
    this.update({ queueIndex: queueIndex + 1 });
    this.apply(queue[queueIndex + 1]!);
    this.play();
  }

  enqueue(track: MusicTrack): void {
    const { currentTrack, queue } = this.status;
    if (!currentTrack) {
      this.setTrack(track);
      this.play();
      return;
    }
    if (queue.length === 0) this.update({ queue: [currentTrack, track], queueIndex: 0 });
    else if (queue.length < QUEUE_LIMIT) this.update({ queue: [...queue, track] });
  }

  removeFromQueue(id: string): void {
    const { queue, queueIndex, currentTrack } = this.status;
    if (currentTrack?.id === id) return;
    const at = queue.findIndex((track) => track.id === id);
    if (at < 0) return;
    this.update({ queue: queue.filter((_, index) => index !== at), queueIndex: at < queueIndex ? queueIndex - 1 : queueIndex });
  }

  // A title looked up later replaces the track's everywhere the player holds it.
  retitle(id: string, title: string): void {
    const retitled = (track: MusicTrack) => (track.id === id ? { ...track, title } : track);
    const { currentTrack, queue } = this.status;
    this.update({ currentTrack: currentTrack ? retitled(currentTrack) : null, queue: queue.map(retitled) });
  }

  clearUpcoming(): void {
    const { currentTrack } = this.status;
    this.update({ queue: currentTrack ? [currentTrack] : [], queueIndex: currentTrack ? 0 : -1 });
  }

  play(): void {
    const track = this.status.currentTrack;
    if (!track) return;
    this.playWanted = true;
    if (this.youtubeActive) {
      this.youtube?.send({ type: 'play' });
      return;
    }
    const audio = this.audio;
    if (!audio) return;
    Promise.resolve(audio.play()).then(
      () => this.update({ isPlaying: true, error: null }),
      (error: unknown) => {
        this.playWanted = false;
        // Only a refusal is the autoplay rule's; a source that cannot load reports its own error.
        if (error instanceof Error && error.name !== 'NotAllowedError') {
          this.update({ isPlaying: false, error: this.status.error ?? 'Failed to load audio source' });
          return;
        }
        const message = error instanceof Error ? error.message : '';
        this.update({ isPlaying: false, error: message ? `Autoplay blocked: ${message}` : 'Click play to start' });
      },
    );
  }

  pause(): void {
    this.playWanted = false;
    if (this.youtubeActive) this.youtube?.send({ type: 'pause' });
    else this.audio?.pause();
    this.update({ isPlaying: false });
  }

  stop(): void {
    this.playWanted = false;
    if (this.youtubeActive) this.youtube?.send({ type: 'pause' });
    if (this.youtubeActive) this.youtube?.send({ type: 'seek', seconds: 0 });
    if (this.audio) {
      this.audio.pause();
      this.audio.currentTime = 0;
    }
    this.stopPolling();
    this.update({ isPlaying: false, currentTime: 0 });
  }

  seekTo(seconds: number): void {
    const limit = this.status.duration > 0 ? this.status.duration : UNKNOWN_DURATION_LIMIT;
    const target = clamp(Number.isFinite(seconds) ? seconds : 0, 0, limit);
    if (this.youtubeActive) this.youtube?.send({ type: 'seek', seconds: target });
    else if (this.audio) this.audio.currentTime = target;
    this.update({ currentTime: target });
  }

  seekRelative(delta: number): void {
    this.seekTo(this.status.currentTime + delta);
  }

  setVolume(volume: number): void {
    this.update({ volume: clamp(Number.isFinite(volume) ? volume : 0, 0, 1) });
    this.applyVolume(this.status.volume);
  }

  setPlaybackRate(rate: number): void {
    const value = clamp(Number.isFinite(rate) ? rate : 1, 0.5, 2);
    this.update({ playbackRate: value });
    if (this.youtubeActive) this.youtube?.send({ type: 'rate', value });
    else if (this.audio) this.audio.playbackRate = value;
  }

  fadeOut(durationMs = 1200, done?: () => void): void {
    const master = this.status.volume;
    this.runFade(master, 0, durationMs, () => {
      this.pause();
      this.applyVolume(master);
      done?.();
    });
  }

  fadeIn(durationMs = 1200): void {
    const master = this.status.volume;
    this.applyVolume(0);
    this.play();
    this.runFade(0, master, durationMs, () => this.applyVolume(master));
  }

  private runFade(from: number, to: number, durationMs: number, done: () => void): void {
    if (this.fade) clearInterval(this.fade);
    let step = 0;
    this.fade = setInterval(() => {
      step += 1;
      this.applyVolume(from + ((to - from) * step) / FADE_STEPS);
      if (step < FADE_STEPS) return;
      clearInterval(this.fade!);
      this.fade = null;
      done();
    }, durationMs / FADE_STEPS);
  }

  // Output volume, master × the track's own volume (the master itself stays in the status).
  private applyVolume(master: number): void {
    const level = clamp(master * (this.status.currentTrack?.volume ?? 1), 0, 1);
    if (this.youtubeActive) this.youtube?.send({ type: 'volume', value: level });
    else if (this.audio) this.audio.volume = level;
  }

  private update(change: Partial<MusicStatus>): void {
    this.status = { ...this.status, ...change };
    const snapshot = this.getStatus();
    for (const listener of this.listeners) listener(snapshot);
  }

  private releaseCurrent(): void {
    if (this.fade) clearInterval(this.fade);
    this.fade = null;
    this.stopPolling();
    if (this.youtubeDeadline) clearTimeout(this.youtubeDeadline);
    this.youtubeDeadline = null;
    if (this.youtubeActive) this.youtube?.send({ type: 'stop' });
    this.youtubeActive = false;
    if (this.audio) {
      this.audio.pause();
      this.audio.removeAttribute('src');
    }
    if (this.objectAddress) URL.revokeObjectURL(this.objectAddress);
    this.objectAddress = null;
  }

  private apply(track: MusicTrack | null): void {
    this.releaseCurrent();
    this.playWanted = false;
    this.update({ currentTrack: track, currentTime: 0, duration: 0, error: null, isPlaying: false, isLoading: false });
    if (!track) return;
    if (track.sourceType === 'youtube') return this.applyYouTube(track);
    this.applyAudio(track);
  }

  private loops(track: MusicTrack): boolean {
    return (track.loop ?? true) && this.status.queue.length <= 1;
  }

  private applyYouTube(track: MusicTrack): void {
    const videoId = extractYouTubeId(track.sourceUrlOrPath);
    if (!videoId) return this.update({ error: 'Invalid YouTube URL or Video ID' });
    if (!this.youtube) this.youtube = new YouTubeFrame((event) => this.onYouTube(event));
    this.youtubeActive = true;
    this.update({ isLoading: true });
    this.youtubeDeadline = setTimeout(() => {
      if (this.status.isLoading) this.update({ isLoading: false, error: 'Failed to create YouTube player: timed out' });
    }, YOUTUBE_WAIT_MS);
    this.youtube.send({
      type: 'load',
      videoId,
      loop: this.loops(track),
      volume: clamp(this.status.volume * (track.volume ?? 1), 0, 1),
      rate: this.status.playbackRate,
    });
  }

  private onYouTube(event: YouTubeHostEvent): void {
    if (!this.youtubeActive) return;
    switch (event.type) {
      case 'ready':
        if (this.youtubeDeadline) clearTimeout(this.youtubeDeadline);
        this.update({ isLoading: false, duration: event.duration });
        if (this.playWanted) this.youtube?.send({ type: 'play' });
        return;
      case 'state':
        if (event.state === 'playing') {
          this.update({ isPlaying: true, isLoading: false });
          this.startPolling();
        } else if (event.state === 'paused') this.update({ isPlaying: false, isLoading: false });
        else if (event.state === 'buffering') this.update({ isLoading: true });
        else if (event.state === 'ended') this.onEnded();
        return;
      case 'time':
        this.report(event.currentTime, event.duration);
        return;
      case 'error':
        this.update({ error: youtubeErrorText(event.code), isLoading: false, isPlaying: false });
        return;
      case 'failed':
        this.update({ error: `Failed to create YouTube player: ${event.message}`, isLoading: false, isPlaying: false });
        return;
      default:
    }
  }

  private ensureAudio(): HTMLAudioElement | null {
    if (this.audio) return this.audio;
    if (typeof Audio !== 'function') return null;
    const audio = new Audio();
    audio.preload = 'auto';
    audio.addEventListener('ended', () => this.onEnded());
    audio.addEventListener('error', () => {
      if (!audio.getAttribute('src')) return;
      const message = audio.error?.message;
      this.update({ error: message ? `Audio error: ${message}` : 'Failed to load audio source', isPlaying: false, isLoading: false });
    });
    audio.addEventListener('loadedmetadata', () => this.report(audio.currentTime, audio.duration));
    audio.addEventListener('playing', () => this.startPolling());
    this.audio = audio;
    return audio;
  }

  private applyAudio(track: MusicTrack): void {
    const audio = this.ensureAudio();
    if (!audio) return;
    const address = audioAddress(track);
    if (address.startsWith('blob:')) this.objectAddress = address;
    audio.src = address;
    audio.loop = this.loops(track);
    audio.volume = clamp(this.status.volume * (track.volume ?? 1), 0, 1);
    audio.playbackRate = this.status.playbackRate;
  }

  private onEnded(): void {
    const track = this.status.currentTrack;
    if (track && this.loops(track) && !this.youtubeActive && this.audio) {
      this.audio.currentTime = 0;
      this.play();
      return;
    }
    if (this.status.queueIndex + 1 < this.status.queue.length) return this.next();
    this.stopPolling();
    this.update({ isPlaying: false });
  }

  private report(currentTime: number, duration: number): void {
    const known = Number.isFinite(duration) && duration > 0 ? duration : 0;
    if (Math.abs(currentTime - this.status.currentTime) >= 0.25 || known !== this.status.duration) {
      this.update({ currentTime, duration: known });
    }
  }

  private startPolling(): void {
    if (this.poll || this.youtubeActive) return;
    this.poll = setInterval(() => {
      if (this.audio) this.report(this.audio.currentTime, this.audio.duration);
    }, POLL_MS);
  }

  private stopPolling(): void {
    if (this.poll) clearInterval(this.poll);
    this.poll = null;
  }
}

let shared: MusicPlayer | null = null;
export function musicPlayer(): MusicPlayer {
  shared ??= new MusicPlayer();
  return shared;
}
