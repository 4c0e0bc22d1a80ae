import type { FormEvent, ReactNode } from 'react';
import { playSound } from '../../services/sound';
import { LineIcon, type IconName } from '../references/lineIcons';
import { CATEGORIES, isFormValid, type TicketForm } from './ticket';

interface FieldProps {
  id: string;
  label: string;
  icon: IconName;
  required?: boolean;
  children: ReactNode;
}

function Field({ id, label, icon, required = false, children }: FieldProps) {
  return (
    <div className="support-field">
      <label className="support-label" htmlFor={id}>
        <LineIcon name={icon} size={13} />
        {label}
        {required && <span className="support-required">*</span>}
      </label>
      {children}
    </div>
  );
}

interface TicketFormViewProps {
  form: TicketForm;
  sending: boolean;
  onChange: (patch: Partial<TicketForm>) => void;
  onSubmit: () => void;
}

// The ticket form. The browser submits it by Enter in a one-line field only while the send
// button is enabled, and checks the e-mail field itself before the submit event.
export function TicketFormView({ form, sending, onChange, onSubmit }: TicketFormViewProps) {
  const canSend = isFormValid(form) && !sending;
  const submit = (event: FormEvent) => {
    event.preventDefault();
    onSubmit();
  };
  return (
    <form className="support-form" onSubmit={submit}>
      <Field id="support-category" label="Category" icon="tag">
        <select id="support-category" value={form.category} onChange={(event) => onChange({ category: event.target.value })}>
          {CATEGORIES.map((category) => (
            <option key={category.value} value={category.value}>
              {category.label}
            </option>
          ))}
        </select>
      </Field>
      <Field id="support-subject" label="Subject" icon="document" required>
        <input
          id="support-subject"
          type="text"
          value={form.subject}
          placeholder="Summary of the issue"
          aria-required="true"
          onChange={(event) => onChange({ subject: event.target.value })}
        />
      </Field>
      <Field id="support-message" label="Message Details" icon="lines" required>
        <textarea
          id="support-message"
          rows={6}
          value={form.message}
          placeholder="Please describe your problem or request in detail. If applicable, mention exact error messages or how to reproduce the bug."
          aria-required="true"
          onChange={(event) => onChange({ message: event.target.value })}
        />
      </Field>
      <div className="support-field-pair">
        <Field id="support-name" label="Name" icon="person">
          <input
            id="support-name"
            type="text"
            value={form.name}
            placeholder="Your name (optional)"
            autoComplete="name"
            onChange={(event) => onChange({ name: event.target.value })}
          />
        </Field>
        <Field id="support-email" label="Email" icon="envelope">
          <input
            id="support-email"
            type="email"
            value={form.email}
            placeholder="you@example.com (optional)"
            autoComplete="email"
            onChange={(event) => onChange({ email: event.target.value })}
          />
        </Field>
      </div>
      <div className="support-form-footer">
        <span className="support-required-note">Required fields are marked with *</span>
        <button
          type="submit"
          id="support-submit-btn"
          className="support-submit"
          disabled={!canSend}
          onClick={() => playSound('click_001.ogg')}
        >
          <LineIcon name="paperPlane" size={15} />
          {sending ? 'Sending…' : 'Send Ticket'}
        </button>
      </div>
    </form>
  );
}
