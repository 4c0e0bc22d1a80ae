import type { MouseEvent } from 'react';
import { openUrl } from '../../bridge';
import { playSound } from '../../services/sound';
import { LineIcon } from '../references/lineIcons';
import { DEMO_PAGE, whatsappChatAddress } from '../references/makerSite';
import { chatMessage, ticketReference, type AcceptedTicket } from './ticket';

// The links keep their address for assistive technology and the tooltip, but the address goes
// to the default browser through the opener: no window with the bridge ever loads it.
function openInBrowser(event: MouseEvent<HTMLAnchorElement>, url: string): void {
  event.preventDefault();
  openUrl(url).catch((error: unknown) => console.error('SupportPage: failed to open URL', url, error));
}

interface TicketConfirmationProps {
  ticket: AcceptedTicket;
  onNewTicket: () => void;
}

export function TicketConfirmation({ ticket, onNewTicket }: TicketConfirmationProps) {
  const chatAddress = whatsappChatAddress(chatMessage(ticket));
  const hasReference = ticket.id !== null;
  return (
    <div className="support-confirmation">
      <LineIcon name="checkCircle" size={64} className="support-confirmation-mark" />
      <h2 className="support-confirmation-title">Ticket Submitted!</h2>
      <p className="support-confirmation-text">
        {hasReference ? "We've received your request. Here's your reference:" : "We've received your request."}
      </p>
      {ticket.id !== null && (
        <p id="support-ticket-id" className="support-ticket-id">
          <LineIcon name="ticket" size={18} />#{ticketReference(ticket.id)}
        </p>
      )}
      <span className="support-response-pill">
        <LineIcon name="clock" size={13} />
        Typical response: 1–2 business days
      </span>
      <p className="support-whatsapp-note">
        For faster resolution — especially if you're new to Tavrelo — you can continue directly to WhatsApp.{' '}
        {hasReference ? 'Your ticket ID and issue summary will be pre-filled.' : 'Your issue summary will be pre-filled.'}
      </p>
      <a
        className="support-whatsapp-link"
        href={chatAddress}
        target="_blank"
        rel="noopener noreferrer"
        aria-label="Chat on WhatsApp"
        onClick={(event) => openInBrowser(event, chatAddress)}
      >
        <LineIcon name="speechBubble" size={16} />
        Chat on WhatsApp
      </a>
      <button
        type="button"
        id="support-new-ticket-btn"
        className="support-new-ticket"
        onClick={() => {
          playSound('click_001.ogg');
          onNewTicket();
        }}
      >
        Submit another ticket
      </button>
      <p className="support-demo">
        Kalo perlu bantuan tambahan, silakan book a demo di{' '}
        <a
          href={DEMO_PAGE}
          target="_blank"
          rel="noopener noreferrer"
          onClick={(event) => {
            playSound('click_001.ogg');
            openInBrowser(event, DEMO_PAGE);
          }}
        >
          {DEMO_PAGE}
        </a>
      </p>
    </div>
  );
}
