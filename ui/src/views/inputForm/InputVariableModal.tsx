import { useCallback, useEffect, useRef, useState, type FormEvent } from 'react';
import { invoke } from '../../bridge';
import { playSound } from '../../services/sound';
import { InputFields } from './InputFields';
import { usePendingSession, type PendingInputSession } from './usePendingSession';

const errorText = (error: unknown) => (error instanceof Error ? error.message : String(error));

// The form an expansion waits on for its input variables: shows the pending session's fields
// and answers or cancels it.
export default function InputVariableModal() {
  const [values, setValues] = useState<string[]>([]);
  const [errors, setErrors] = useState<string[]>([]);
  const [submitting, setSubmitting] = useState(false);

  const fillFrom = useCallback((session: PendingInputSession) => {
    setValues(session.labels.map((field) => field.default_value ?? ''));
    setErrors([]);
  }, []);
  const { session, clear } = usePendingSession(fillFrom);

  // Every session shown, a repeated one included, starts with the first field.
  useEffect(() => {
    if (!session) return;
    const frame = requestAnimationFrame(() => document.getElementById('ivm-field-0')?.focus());
    return () => cancelAnimationFrame(frame);
  }, [session]);

  // Empties the form once the program has let the session go, so that the polling it restarts
  // does not find the same session again; a session shown meanwhile stays.
  const shownId = useRef<string | null>(null);
  shownId.current = session?.session_id ?? null;
  const closeSession = (sessionId: string) => {
    if (shownId.current !== sessionId) return;
    clear();
    setValues([]);
    setErrors([]);
  };

  const submit = async () => {
    if (!session) return;
    setErrors([]);
    setSubmitting(true);
    try {
      await invoke('resolve_input_variable_session', { payload: { session_id: session.session_id, values } });
      closeSession(session.session_id);
    } catch (error) {
      setErrors([errorText(error)]);
    } finally {
      setSubmitting(false);
    }
  };

  const cancel = async () => {
    if (!session) return;
    await invoke('cancel_input_variable_session', { sessionId: session.session_id }).catch(() => {});
    closeSession(session.session_id);
  };

  // On the window, not the dialog: while an answer is sent the fields are disabled and the
  // focus falls back to the page's body, and Escape must still cancel.
  const latestCancel = useRef(cancel);
  latestCancel.current = cancel;
  const shown = session !== null;
  useEffect(() => {
    if (!shown) return;
    const onKeyDown = (event: KeyboardEvent) => {
      if (event.key !== 'Escape') return;
      event.preventDefault();
      void latestCancel.current();
    };
    window.addEventListener('keydown', onKeyDown);
    return () => window.removeEventListener('keydown', onKeyDown);
  }, [shown]);

  if (!session) return <div data-view="InputVariableModal" />;

  const onFormSubmit = (event: FormEvent) => {
    event.preventDefault();
    void submit();
  };
  const onChange = (index: number, value: string) => {
    setValues((current) => current.map((old, i) => (i === index ? value : old)));
    setErrors((current) => current.map((old, i) => (i === index ? '' : old)));
  };

  return (
    <div
      className="ivm-overlay"
      data-view="InputVariableModal"
      role="dialog"
      aria-modal="true"
      aria-label="Fill in template variables"
      tabIndex={-1}
    >
      <div className="ivm-card">
        <div className="ivm-header">
          <span className="ivm-icon" aria-hidden="true">
            ✏️
          </span>
          <h2 className="ivm-title">Complete Snippet</h2>
        </div>
        <p className="ivm-hint">
          Fill in the required fields, then press <kbd className="ivm-key">Enter</kbd> or click <strong>Insert</strong>.
        </p>
        <form noValidate onSubmit={onFormSubmit}>
          <InputFields
            fields={session.labels}
            values={values}
            errors={errors}
            disabled={submitting}
            onChange={onChange}
            onSubmit={() => void submit()}
          />
          <div className="ivm-actions">
            <button
              type="button"
              className="btn btn-ghost"
              disabled={submitting}
              onClick={() => {
                playSound('back_001.ogg');
                void cancel();
              }}
            >
              Cancel <kbd className="ivm-key">Esc</kbd>
            </button>
            <button type="submit" className="btn btn-primary" disabled={submitting}>
              {submitting ? 'Inserting…' : 'Insert ↵'}
            </button>
          </div>
        </form>
      </div>
    </div>
  );
}
