import { OVERLAY_MODULES, type ModuleLoader } from './overlayModules';

// Fetches page modules (with their style sheets) before they are needed, so that switching to a
// page or opening a pop-up does not wait for the network.

export const PAGE_IDS = [
  'snippets',
  'chat',
  'search',
  'companion',
  'clipboard',
  'statistics',
  'journal',
  'settings',
  'references',
  'support',
  'mfa',
  'tasks',
  'speech',
  'pomodoro',
] as const;
export type PageId = (typeof PAGE_IDS)[number];

// The module that holds each main-window page. Pages not built yet share the stand-in module;
// a page's entry moves to its own module when that page is built, so the frame and the preloader
// fetch the same thing.
export const PAGE_MODULES: Record<PageId, ModuleLoader> = Object.fromEntries(
  PAGE_IDS.map((pageId) => [pageId, () => import('../views/placeholder/Placeholder')]),
) as Record<PageId, ModuleLoader>;

const routeFetches = new Map<string, Promise<void>>();
const overlayFetches = new Map<string, Promise<void>>();

// A fetch in flight or done is shared; a failed one is forgotten so that the next call retries.
function preloadFrom(
  table: Readonly<Record<string, ModuleLoader>>,
  fetches: Map<string, Promise<void>>,
  key: string,
  kind: 'route' | 'overlay',
): Promise<void> {
  const started = fetches.get(key);
  if (started) return started;
  if (!Object.prototype.hasOwnProperty.call(table, key)) return Promise.resolve();
  const fetch = Promise.resolve()
    .then(() => table[key]!())
    .then(
      () => undefined,
      (error: unknown) => {
        fetches.delete(key);
        console.warn(`[Preload] Failed to preload ${kind} "${key}":`, error);
      },
    );
  fetches.set(key, fetch);
  return fetch;
}

export function preloadRoute(pageId: string): Promise<void> {
  return preloadFrom(PAGE_MODULES, routeFetches, pageId, 'route');
}

export function preloadOverlay(key: string): Promise<void> {
  return preloadFrom(OVERLAY_MODULES, overlayFetches, key, 'overlay');
}

// Forgets every started fetch; modules that arrived stay loaded.
export function resetPreloadCache(): void {
  routeFetches.clear();
  overlayFetches.clear();
}

export interface HoverPreloadHandlers {
  onPointerEnter: () => void;
  onFocus: () => void;
  onTouchStart: () => void;
  onPointerLeave: () => void;
}

// Runs the task once the pointer (or focus) has rested on an element for `delayMs`.
export function createHoverPreload(task: () => void, delayMs = 30): HoverPreloadHandlers {
  let timer: ReturnType<typeof setTimeout> | null = null;
  const cancel = () => {
    if (timer !== null) clearTimeout(timer);
    timer = null;
  };
  const start = () => {
    cancel();
    if (delayMs <= 0) {
      task();
      return;
    }
    timer = setTimeout(() => {
      timer = null;
      task();
    }, delayMs);
  };
  return { onPointerEnter: start, onFocus: start, onTouchStart: start, onPointerLeave: cancel };
}

const IDLE_FALLBACK_MAX_MS = 200;

function runGuarded(task: () => void, errorText: string): void {
  try {
    task();
  } catch (error) {
    console.error(errorText, error);
  }
}

// Runs the task when the web view is idle, at the latest after `timeoutMs`; returns a cancel.
export function scheduleIdleTask(task: () => void, timeoutMs = 2000): () => void {
  if (typeof window.requestIdleCallback === 'function') {
    const handle = window.requestIdleCallback(() => runGuarded(task, '[Preload] Idle task error:'), {
      timeout: timeoutMs,
    });
    return () => window.cancelIdleCallback(handle);
  }
  const timer = setTimeout(
    () => runGuarded(task, '[Preload] Idle task timeout fallback error:'),
    Math.min(timeoutMs, IDLE_FALLBACK_MAX_MS),
  );
  return () => clearTimeout(timer);
}
