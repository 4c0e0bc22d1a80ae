import { useId, type HTMLAttributes, type KeyboardEvent, type ReactNode } from 'react';
import { Button } from './Button';

type OverlayHandlers = Pick<HTMLAttributes<HTMLDivElement>, 'onMouseDown' | 'onClick'>;

export interface ModalDialogProps {
  title: ReactNode;
  // The dialog's own class, beside "modal"; the overlay's, beside "modal-overlay".
  className: string;
  overlayClassName?: string;
  closeLabel: string;
  onClose: () => void;
  // 'ghost' draws the close button as the shared ghost icon button, silent so that the caller's
  // onClose plays the closing sound; 'plain' keeps the bare header button.
  closeButton?: 'plain' | 'ghost';
  // How a press on the dimmed backdrop dismisses the dialog, if it does at all.
  backdropHandlers?: OverlayHandlers;
  onKeyDown?: (event: KeyboardEvent) => void;
  // Body and footer.
  children: ReactNode;
}

// A centred dialog on a dimmed backdrop, titled and closable from its header.
export function ModalDialog({
  title,
  className,
  overlayClassName,
  closeLabel,
  onClose,
  closeButton = 'plain',
  backdropHandlers,
  onKeyDown,
  children,
}: ModalDialogProps) {
  const titleId = `${useId()}-title`;
  const overlayClass = overlayClassName ? `modal-overlay ${overlayClassName}` : 'modal-overlay';
  return (
    <div className={overlayClass} {...backdropHandlers}>
      <div
        className={`modal ${className}`}
        role="dialog"
        aria-modal="true"
        aria-labelledby={titleId}
        onKeyDown={onKeyDown}
      >
        <div className="modal-header">
          <h2 className="modal-title" id={titleId}>
            {title}
          </h2>
          {closeButton === 'ghost' ? (
            <Button
              variant="ghost"
              iconOnly
              className="modal-close"
              aria-label={closeLabel}
              soundEffect=""
              onClick={onClose}
            >
              ✕
            </Button>
          ) : (
            <button type="button" className="modal-close" aria-label={closeLabel} onClick={onClose}>
              ✕
            </button>
          )}
        </div>
        {children}
      </div>
    </div>
  );
}
