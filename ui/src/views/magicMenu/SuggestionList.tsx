import { Button } from '../../components/Button';
import type { Suggestion } from './types';

interface Props {
  suggestions: readonly Suggestion[];
  onCreate: (suggestion: Suggestion) => void;
  onDismiss: (suggestion: Suggestion) => void;
}

export function SuggestionList({ suggestions, onCreate, onDismiss }: Props) {
  return (
    <div className="magic-menu-suggestions">
      {suggestions.map((suggestion) => (
        <div key={suggestion.cluster_hash} className="magic-suggestion">
          <div className="magic-suggestion-body">
            <div className="magic-suggestion-title">
              You have typed this {suggestion.occurrence_count} times, create a snippet
            </div>
            <div className="magic-suggestion-text">{suggestion.representative_text}</div>
          </div>
          <div className="magic-suggestion-actions">
            <Button
              size="sm"
              variant="primary"
              soundEffect="confirmation_001.ogg"
              onClick={() => onCreate(suggestion)}
            >
              Create
            </Button>
            <Button
              size="sm"
              variant="outline"
              soundEffect="close_001.ogg"
              onClick={() => onDismiss(suggestion)}
            >
              Dismiss
            </Button>
          </div>
        </div>
      ))}
    </div>
  );
}
