import { CONFIRM_TITLE } from './actionRun';

// The in-page confirmation of a card whose action cannot be taken back.
export function ConfirmAction({
  message,
  detail,
  working,
  onCancel,
  onProceed,
}: {
  message: string;
  detail?: string;
  working: boolean;
  onCancel: () => void;
  onProceed: () => void;
}) {
  return (
    <div className="companion-confirm" role="alertdialog" aria-label={CONFIRM_TITLE}>
      <div className="companion-confirm-title">{CONFIRM_TITLE}</div>
      <p>{message}</p>
      {detail !== undefined && <pre className="companion-confirm-detail">{detail}</pre>}
      <div className="companion-confirm-buttons">
        <button type="button" className="btn btn-secondary btn-sm" onClick={onCancel} disabled={working}>
          Cancel
        </button>
        <button type="button" className="btn btn-danger btn-sm" onClick={onProceed} disabled={working}>
          {working ? 'Working…' : 'Proceed'}
        </button>
      </div>
    </div>
  );
}
