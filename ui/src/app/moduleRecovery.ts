import { reloadWithFreshModules } from './reload';

// A page module that fails to load reloads the window once; the flag lives in session storage,
// which belongs to the window and survives the reload. The event is never cancelled, so the
// import still fails and the error boundary may show until the navigation takes effect.

export const PRELOAD_ERROR_EVENT = 'vite:preloadError';
export const RELOAD_FLAG_KEY = 'tavrelo-module-reload-attempted';

function reloadOnceAfterFailedModule(event: Event): void {
  console.warn('Page module failed to load:', (event as Event & { payload?: unknown }).payload ?? event);
  try {
    if (window.sessionStorage.getItem(RELOAD_FLAG_KEY) !== null) return;
    window.sessionStorage.setItem(RELOAD_FLAG_KEY, 'true');
  } catch {
    return;
  }
  reloadWithFreshModules();
}

let registered = false;

export function registerModuleLoadRecovery(): void {
  if (registered) return;
  registered = true;
  window.addEventListener(PRELOAD_ERROR_EVENT, reloadOnceAfterFailedModule);
}
