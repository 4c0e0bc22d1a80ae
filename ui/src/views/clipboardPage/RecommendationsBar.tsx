import { playSound } from '../../services/sound';
import { previewText } from '../magicMenu/SnippetRowItem';
import type { Recommendation } from './historyTypes';

interface Props {
  recommendations: readonly Recommendation[];
  draftingHash: string | null;
  onCreate: (recommendation: Recommendation) => void;
  onDismiss: (clusterHash: string) => void;
}

// At most this many suggestions are offered at once; dismissing one brings the next.
const SHOWN = 3;

export function RecommendationsBar({ recommendations, draftingHash, onCreate, onDismiss }: Props) {
  if (recommendations.length === 0) return null;
  return (
    <section className="clipboard-recommendations" aria-label="Snippet suggestions">
      {recommendations.slice(0, SHOWN).map((recommendation) => (
        <div key={recommendation.cluster_hash} className="clipboard-recommendation">
          <div className="clipboard-recommendation-body">
            <div className="clipboard-recommendation-title">
              💡 Copied {recommendation.occurrence_count} times — save it as a snippet?
            </div>
            <div className="clipboard-recommendation-text">{previewText(recommendation.representative_text)}</div>
          </div>
          <button
            type="button"
            className="btn btn-primary btn-sm"
            disabled={draftingHash === recommendation.cluster_hash}
            onClick={() => {
              playSound('click_001.ogg');
              onCreate(recommendation);
            }}
          >
            Create Snippet
          </button>
          <button
            type="button"
            className="btn btn-ghost btn-sm"
            onClick={() => {
              playSound('click_001.ogg');
              onDismiss(recommendation.cluster_hash);
            }}
          >
            Dismiss
          </button>
        </div>
      ))}
    </section>
  );
}
