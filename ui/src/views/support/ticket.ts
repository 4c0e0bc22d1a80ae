import { MAKER_WEBSITE } from '../references/makerSite';

// The support ticket: the form, the request the page sends, the answer it reads, and the chat
// message offered once the ticket is accepted.

export const CATEGORIES = [
  { value: 'bug', label: '🐛 Bug Report' },
  { value: 'feature', label: '💡 Feature Request' },
  { value: 'general', label: '💬 General Question' },
  { value: 'billing', label: '💳 Billing & License' },
] as const;

export interface TicketForm {
  category: string;
  subject: string;
  message: string;
  name: string;
  email: string;
}

export const EMPTY_FORM: TicketForm = { category: 'bug', subject: '', message: '', name: '', email: '' };

export const isFormValid = (form: TicketForm): boolean => form.subject.trim() !== '' && form.message.trim() !== '';

export interface TicketRequest {
  category: string;
  subject: string;
  message: string;
  name?: string;
  email?: string;
  app_version?: string;
}

// The request body, members in this order; the optional ones only when they hold something.
export function ticketRequest(form: TicketForm, appVersion: string | null): TicketRequest {
  const request: TicketRequest = {
    category: form.category,
    subject: form.subject.trim(),
    message: form.message.trim(),
  };
  const name = form.name.trim();
  const email = form.email.trim();
  if (name !== '') request.name = name;
  if (email !== '') request.email = email;
  if (appVersion !== null) request.app_version = appVersion;
  return request;
}

export const TICKET_ENDPOINT_META = 'tavrelo-ticket-endpoint';
const BUILT_IN_ENDPOINT = `${MAKER_WEBSITE}/api/submit-ticket`;

// The ticket service the program names in the boot document; the build's own otherwise.
export function ticketEndpoint(): string {
  const meta = document.querySelector<HTMLMetaElement>(`meta[name="${TICKET_ENDPOINT_META}"]`);
  return meta?.content || BUILT_IN_ENDPOINT;
}

async function answerBody(response: Response): Promise<Record<string, unknown>> {
  try {
    const body: unknown = await response.json();
    return body !== null && typeof body === 'object' && !Array.isArray(body) ? (body as Record<string, unknown>) : {};
  } catch {
    return {};
  }
}

// The id the service gave the ticket, as text; null when it gave none.
function ticketId(value: unknown): string | null {
  if (value === undefined || value === null || value === '') return null;
  return typeof value === 'string' ? value : JSON.stringify(value);
}

// Sends the ticket; resolves with its id (null when the service named none), rejects with the
// reason the service gave, or the status, or the network's own error.
export async function submitTicket(
  endpoint: string,
  request: TicketRequest,
  fetcher: typeof fetch = fetch,
): Promise<{ id: string | null }> {
  const response = await fetcher(endpoint, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify(request),
  });
  const answer = await answerBody(response);
  if (!response.ok || answer.success !== true) {
    const reason =
      typeof answer.message === 'string' && answer.message !== ''
        ? answer.message
        : `API error ${response.status}: Failed to submit ticket.`;
    throw new Error(reason);
  }
  return { id: ticketId(answer.id) };
}

export interface AcceptedTicket {
  id: string | null;
  category: string;
  subject: string;
}

// The reference shown for an id: its first eight characters in upper case.
export const ticketReference = (id: string): string => id.slice(0, 8).toUpperCase();

export const categoryLabel = (value: string): string =>
  CATEGORIES.find((category) => category.value === value)?.label ?? value;

// The WhatsApp message that continues the conversation; without an id it names none.
export function chatMessage(ticket: AcceptedTicket): string {
  const idLines = ticket.id === null ? [] : [`Saya baru mengirimkan tiket dukungan dengan ID: *#${ticketReference(ticket.id)}*`, ''];
  return [
    'Halo Tavrelo Support! 👋',
    '',
    ...idLines,
    `📂 Kategori: ${categoryLabel(ticket.category)}`,
    `📝 Subjek: ${ticket.subject}`,
    '',
    'Mohon bantu saya dengan masalah ini. Terima kasih! 🙏',
  ].join('\n');
}
