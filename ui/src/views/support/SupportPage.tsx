import { useState } from 'react';
import { getVersion } from '../../bridge';
import { useToast } from '../../services/toast';
import { LineIcon } from '../references/lineIcons';
import { TicketConfirmation } from './TicketConfirmation';
import { TicketFormView } from './TicketFormView';
import {
  EMPTY_FORM,
  isFormValid,
  submitTicket,
  ticketEndpoint,
  ticketRequest,
  type AcceptedTicket,
  type TicketForm,
} from './ticket';
import '../../styles/support.css';

const errorText = (error: unknown): string => (error instanceof Error ? error.message : String(error));

// The support ticket form and, once a ticket is accepted, its confirmation. The form lives only
// while the page is shown; nothing is stored and nothing is sent before the user submits.
export default function SupportPage() {
  const { showToast } = useToast();
  const [form, setForm] = useState<TicketForm>(EMPTY_FORM);
  const [sending, setSending] = useState(false);
  const [accepted, setAccepted] = useState<AcceptedTicket | null>(null);

  const send = async () => {
    if (!isFormValid(form) || sending) return;
    setSending(true);
    try {
      const version = await getVersion().catch(() => null);
      const request = ticketRequest(form, version);
      const { id } = await submitTicket(ticketEndpoint(), request);
      setAccepted({ id, category: request.category, subject: request.subject });
      setForm(EMPTY_FORM);
      showToast('Ticket submitted successfully!', 'success');
    } catch (error) {
      showToast(`Failed to submit ticket: ${errorText(error)}`, 'error');
    } finally {
      setSending(false);
    }
  };

  return (
    <div className="support-page" data-page="support">
      <header className="support-header">
        <h1 className="support-title">
          <LineIcon name="ticket" size={24} />
          Support Center
        </h1>
        <p className="support-subtitle">Need help? Submit a ticket and our team will get back to you.</p>
      </header>
      <section className="support-card">
        {accepted ? (
          <TicketConfirmation ticket={accepted} onNewTicket={() => setAccepted(null)} />
        ) : (
          <>
            <div className="support-card-header">
              <LineIcon name="ticket" size={18} />
              <div>
                <h2 className="support-card-title">Submit a Support Ticket</h2>
                <p className="support-card-note">
                  Describe your issue or feature request. We typically reply within 1–2 business days.
                </p>
              </div>
            </div>
            <TicketFormView
              form={form}
              sending={sending}
              onChange={(patch) => setForm((current) => ({ ...current, ...patch }))}
              onSubmit={() => void send()}
            />
          </>
        )}
      </section>
    </div>
  );
}
