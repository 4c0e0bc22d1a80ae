// Which window this page belongs to. The page server writes the window's label and its secret
// token into the boot document as meta tags; a page loaded without them (the development
// server) falls back to the "window" query parameter and has no token.

export const WINDOW_LABEL_META = 'tavrelo-window';
export const WINDOW_TOKEN_META = 'tavrelo-window-token';
// Set by the program's own desktop windows, which hand the page its events themselves.
export const EVENTS_META = 'tavrelo-events';
// Which desktop the program runs on, as the page server writes it into the boot document.
export const DESKTOP_META = 'tavrelo-desktop';
export const MAIN_WINDOW_LABEL = 'main';

function metaContent(name: string): string | null {
  const element = document.querySelector<HTMLMetaElement>(`meta[name="${name}"]`);
  return element ? element.content : null;
}

export function windowLabel(): string {
  const fromMeta = metaContent(WINDOW_LABEL_META);
  if (fromMeta) return fromMeta;
  const fromQuery = new URLSearchParams(window.location.search).get('window');
  return fromQuery || MAIN_WINDOW_LABEL;
}

export function windowToken(): string | null {
  return metaContent(WINDOW_TOKEN_META);
}

// The desktop whose words the pages use: "linux" when the program says so, "windows" otherwise.
export type DesktopKind = 'windows' | 'linux';

export function desktopKind(): DesktopKind {
  return metaContent(DESKTOP_META) === 'linux' ? 'linux' : 'windows';
}

// Whether this page's window hands it its events (see events.ts) instead of a stream.
export function eventsThroughWindow(): boolean {
  return metaContent(EVENTS_META) === 'window';
}
