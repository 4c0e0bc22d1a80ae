import type { UiAnalyticsOptions } from '../../services/analytics/trackUiAnalytics';
import type { SearchResult } from '../../services/searchResults';

// The usage event the statistics count when the user opens a search result.
export function searchResultOpened(result: SearchResult): UiAnalyticsOptions {
  const content = typeof result.snippet === 'string' ? result.snippet : '';
  return {
    feature: 'vozuvivavi',
    action: 'search_result_opened',
    surface: 'main_window',
    characterCount: content.length,
    sourceNamespace: 'snippet',
    sourceIdentifier: typeof result.uuid === 'string' ? result.uuid : '',
  };
}
