// Reloading a window so that the web view fetches the page modules again.

export const MODULE_FETCH_FAILURE = 'Failed to fetch dynamically imported module';

// The address with the query parameter "t" set to `nowMs`; every other parameter stays.
export function addressWithFreshModules(href: string, nowMs: number): string {
  const url = new URL(href);
  url.searchParams.set('t', String(nowMs));
  return url.toString();
}

export function reloadWithFreshModules(): void {
  window.location.assign(addressWithFreshModules(window.location.href, Date.now()));
}
