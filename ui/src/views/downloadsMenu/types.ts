// A file of the downloads folder as the program lists it.
export interface DownloadedFile {
  absolute_path: string;
  filename: string;
  relative_path: string;
  size_formatted: string;
  is_image: boolean;
  modified_ms: number;
}

// Rows asked for per fetch: the newest files, or the newest matches of the search.
export const FETCH_LIMIT = 100;
export const DOWNLOADS_UPDATED_EVENT = 'downloads-updated';
