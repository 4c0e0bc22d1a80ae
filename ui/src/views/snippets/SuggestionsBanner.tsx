import { Button } from '../../components/Button';
import type { Recommendation } from './types';

interface SuggestionsBannerProps {
  recommendations: readonly Recommendation[];
  onCreate: (recommendation: Recommendation) => void;
  onDismiss: (recommendation: Recommendation) => void;
}

// At most this many cards: the library stays the start page's content, and the texts typed most
// often are the likeliest snippets (the rarer ones are more often slips of the keyboard).
export const MAX_SHOWN_SUGGESTIONS = 3;

export function shownSuggestions(recommendations: readonly Recommendation[]): Recommendation[] {
  return [...recommendations]
    .sort((a, b) => b.occurrence_count - a.occurrence_count)
    .slice(0, MAX_SHOWN_SUGGESTIONS);
}

// Texts the user typed again and again, each offered as a new snippet.
export function SuggestionsBanner({ recommendations, onCreate, onDismiss }: SuggestionsBannerProps) {
  if (recommendations.length === 0) return null;
  return (
    <section className="suggestions-banner">
      {shownSuggestions(recommendations).map((recommendation) => (
        <div key={recommendation.cluster_hash} className="suggestion-card">
          <div className="suggestion-body">
            <div className="suggestion-title">
              <span aria-hidden="true">✨</span> Automated Suggestion
            </div>
            <p className="suggestion-note">
              You have typed this <strong>{recommendation.occurrence_count}</strong> times recently. Would you like to save
              it as a snippet?
            </p>
            <div className="suggestion-text" title={recommendation.representative_text}>
              {recommendation.representative_text}
            </div>
          </div>
          <div className="suggestion-actions">
            <Button variant="primary" size="sm" soundEffect="open_001.ogg" onClick={() => onCreate(recommendation)}>
              Create Snippet
            </Button>
            <Button
              variant="ghost"
              size="sm"
              iconOnly
              soundEffect="back_001.ogg"
              title="Dismiss"
              aria-label="Dismiss recommendation"
              onClick={() => onDismiss(recommendation)}
            >
              ✕
            </Button>
          </div>
        </div>
      ))}
    </section>
  );
}
