import { invoke } from '../bridge';
import type { Language } from './translator';

// The stored interface language: "id" selects Indonesian; any other value, no value, or a
// failed read selects English, and a failure is not reported.
export async function readLanguagePreference(): Promise<Language> {
  try {
    const value = await invoke<string | null>('get_preference', { key: 'language' });
    return value === 'id' ? 'id' : 'en';
  } catch {
    return 'en';
  }
}
