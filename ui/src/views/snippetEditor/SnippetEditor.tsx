import type { SnippetEditorProps } from './types';

// Placeholder until the editor is built: a dialog that can only be closed.
export default function SnippetEditor({ onClose, t }: SnippetEditorProps) {
  return (
    <div className="modal-overlay">
      <div className="modal" role="dialog" aria-modal="true">
        <button type="button" aria-label={t('close')} onClick={onClose}>
          ×
        </button>
      </div>
    </div>
  );
}
