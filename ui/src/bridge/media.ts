import { windowToken } from './identity';

// The address of a local file served by the program's media route. Media elements send no
// headers of ours, so the window token rides in the query. The program serves only files inside
// the folders it admits and answers 404 for any other.
export const MEDIA_ROUTE_PREFIX = '/media/';

export function mediaUrl(path: string): string {
  const address = MEDIA_ROUTE_PREFIX + encodeURIComponent(path);
  const token = windowToken();
  return token ? `${address}?wt=${encodeURIComponent(token)}` : address;
}
