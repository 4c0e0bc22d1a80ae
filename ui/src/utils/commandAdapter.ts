import { invoke } from '../bridge';

// Thin wrappers over four commands; each returns the command's answer and passes its error on.

export const isOllamaUrlTrusted = (url: string) => invoke<boolean>('is_ollama_url_trusted', { url });

export const getWebSearchConfig = <T = unknown>() => invoke<T>('get_web_search_config_cmd');

export const saveWebSearchConfig = (config: unknown) => invoke<void>('save_web_search_config_cmd', { config });

export const searchYoutubeMusic = <T = unknown>(query: string, maxResults: number) =>
  invoke<T>('search_youtube_music_cmd', { query, maxResults });
