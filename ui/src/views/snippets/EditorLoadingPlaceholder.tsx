// Shown in place of the snippet editor while its code or the stored snippet loads; it can be
// closed at any time, so a slow load never traps the user.

export interface EditorLoadingPlaceholderProps {
  message: string;
  closeLabel: string;
  onClose: () => void;
}

export function EditorLoadingPlaceholder({ message, closeLabel, onClose }: EditorLoadingPlaceholderProps) {
  return (
    <div className="modal-overlay">
      <div className="modal editor-loading" role="dialog" aria-modal="true" aria-busy="true">
        <button type="button" className="modal-close editor-loading-close" aria-label={closeLabel} onClick={onClose}>
          ✕
        </button>
        <div className="editor-loading-body" role="status" aria-live="polite">
          <span className="spinner" aria-hidden="true" />
          <span>{message}</span>
        </div>
      </div>
    </div>
  );
}

export default EditorLoadingPlaceholder;
