// YouTube's player, hosted in a sandboxed frame (scripts only, an opaque origin) so that its script
// never runs in a page that holds the command bridge. The frame runs /youtube-host.js, which loads
// the player script and obeys this page's messages; only messages from that frame are heard.

export const YOUTUBE_CONTAINER_ID = 'pomodoro-yt-player-container';
const HOST_SOURCE = 'tavrelo-youtube-host';

export type YouTubeHostEvent =
  | { type: 'host-ready' }
  | { type: 'ready'; duration: number }
  | { type: 'state'; state: string }
  | { type: 'time'; currentTime: number; duration: number }
  | { type: 'error'; code: number }
  | { type: 'failed'; message: string };

export type YouTubeOrder =
  | { type: 'load'; videoId: string; loop: boolean; volume: number; rate: number }
  | { type: 'play' }
  | { type: 'pause' }
  | { type: 'stop' }
  | { type: 'seek'; seconds: number }
  | { type: 'volume'; value: number }
  | { type: 'rate'; value: number };

export function youtubeErrorText(code: number): string {
  if (code === 100 || code === 101 || code === 150) return 'This video does not allow embedded background playback.';
  if (code === 2) return 'Invalid YouTube video ID parameter.';
  return 'YouTube Player Error';
}

function hostDocument(): string {
  const script = new URL('/youtube-host.js', window.location.origin).href;
  return `<!doctype html><html><head><meta charset="utf-8"></head><body><script src="${script}"></script></body></html>`;
}

// One hidden frame per page, built on first use.
export class YouTubeFrame {
  private frame: HTMLIFrameElement | null = null;
  private hostReady = false;
  private queued: YouTubeOrder[] = [];
  private readonly onMessage = (event: MessageEvent) => {
    if (!this.frame || event.source !== this.frame.contentWindow) return;
    const data = event.data as { source?: unknown; type?: unknown } | null;
    if (!data || data.source !== HOST_SOURCE || typeof data.type !== 'string') return;
    if (data.type === 'host-ready') {
      this.hostReady = true;
      const queued = this.queued;
      this.queued = [];
      for (const order of queued) this.post(order);
      return;
    }
    this.listener(data as YouTubeHostEvent);
  };

  constructor(private readonly listener: (event: YouTubeHostEvent) => void) {}

  send(order: YouTubeOrder): void {
    this.ensureFrame();
    if (this.hostReady) this.post(order);
    else this.queued.push(order);
  }

  dispose(): void {
    window.removeEventListener('message', this.onMessage);
    this.frame?.parentElement?.remove();
    this.frame = null;
    this.hostReady = false;
    this.queued = [];
  }

  private post(order: YouTubeOrder): void {
    // The frame's origin is opaque: "*" is the only target that reaches it.
    this.frame?.contentWindow?.postMessage(order, '*');
  }

  private ensureFrame(): void {
    if (this.frame) return;
    const container = document.createElement('div');
    container.id = YOUTUBE_CONTAINER_ID;
    container.setAttribute('aria-hidden', 'true');
    Object.assign(container.style, { position: 'fixed', left: '-10000px', top: '-10000px', width: '1px', height: '1px', overflow: 'hidden' });
    const frame = document.createElement('iframe');
    frame.setAttribute('sandbox', 'allow-scripts');
    frame.setAttribute('allow', 'autoplay');
    frame.title = 'Background music player';
    frame.width = '200';
    frame.height = '200';
    frame.srcdoc = hostDocument();
    container.appendChild(frame);
    document.body.appendChild(container);
    window.addEventListener('message', this.onMessage);
    this.frame = frame;
  }
}
