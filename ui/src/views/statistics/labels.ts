import { createTranslator, fillPlaceholders, type Language } from '../../i18n';

// The page's texts: the translation of a key, or the English text given with it when the tables
// lack the key.
export type PageText = (key: string, english: string, ...args: unknown[]) => string;

export function pageText(language: Language): PageText {
  const translate = createTranslator(language);
  return (key, english, ...args) => {
    const text = translate(key, ...args);
    return text === key ? fillPlaceholders(english, args) : text;
  };
}

const FEATURE_LABELS: Readonly<Record<string, string>> = {
  tavrelo: 'Snippets',
  clipboard: 'Clipboard History',
  ai_chat: 'AI Chat',
  vozuvivavi: 'Smart Search',
  ai_companion: 'AI Companion',
  activity_tracker: 'Activity Tracker',
  journal: 'Journal',
  mfa: 'MFA & Vault',
  tasks: 'Tasks',
  speech: 'Audio & Dictation',
  // The bonus for days active across features; its key is no name to show anyone.
  cross_feature: 'Cross-Feature Bonus',
};

const ACTION_LABELS: Readonly<Record<string, string>> = {
  clipboard_reused: 'reused',
  clipboard_searched: 'searched',
  ai_turn_completed: 'completed',
  ai_turn_failed: 'failed',
  ai_response_copied: 'responses copied',
  ai_response_inserted: 'responses inserted',
  search_completed: 'searches',
  search_result_opened: 'results opened',
  companion_session_started: 'sessions',
};

const spaced = (key: string) => key.replaceAll('_', ' ');

export const hasFeatureLabel = (feature: string) => Object.hasOwn(FEATURE_LABELS, feature);

export function featureLabel(feature: string): string {
  return hasFeatureLabel(feature) ? FEATURE_LABELS[feature]! : spaced(feature);
}

export function actionLabel(action: string): string {
  return Object.hasOwn(ACTION_LABELS, action) ? ACTION_LABELS[action]! : spaced(action);
}
