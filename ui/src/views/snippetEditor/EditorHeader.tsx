import type { Translator } from '../../i18n';
import { playSound } from '../../services/sound';

interface EditorHeaderProps {
  editing: boolean;
  isFavorite: boolean;
  onToggleFavorite: () => void;
  onClose: () => void;
  t: Translator;
}

export function EditorHeader({ editing, isFavorite, onToggleFavorite, onClose, t }: EditorHeaderProps) {
  return (
    <div className="modal-header snippet-editor-header">
      <h2 id="snippet-editor-title">{editing ? t('editSnippet') : t('createSnippet')}</h2>
      <div className="snippet-editor-header-actions">
        <button
          type="button"
          id="snippet-favorite-btn"
          className="snippet-favorite-btn"
          title={isFavorite ? t('removeFromFavorites') : t('addToFavorites')}
          aria-pressed={isFavorite}
          onClick={onToggleFavorite}
        >
          {isFavorite ? '⭐' : '☆'}
        </button>
        <button
          type="button"
          className="modal-close"
          aria-label="Close"
          onClick={() => {
            playSound('back_001.ogg');
            onClose();
          }}
        >
          ×
        </button>
      </div>
    </div>
  );
}
