import { describe, expect, it, vi } from 'vitest';
import { EMPTY_FORM, chatMessage, submitTicket, ticketEndpoint, ticketRequest, type TicketForm } from './ticket';

const form = (patch: Partial<TicketForm>): TicketForm => ({ ...EMPTY_FORM, ...patch });

describe('the ticket request', () => {
  it('trims every text and sends its members in order, the optional ones only when they hold something', () => {
    const cases: { form: TicketForm; version: string | null; json: string }[] = [
      {
        form: form({ subject: '  Crash on start  ', message: '\n It crashes.\t', name: ' ', email: '' }),
        version: '0.6.761',
        json: '{"category":"bug","subject":"Crash on start","message":"It crashes.","app_version":"0.6.761"}',
      },
      {
        form: form({ category: 'billing', subject: 's', message: 'm', name: ' Ana ', email: ' ana@example.com ' }),
        version: null,
        json: '{"category":"billing","subject":"s","message":"m","name":"Ana","email":"ana@example.com"}',
      },
      {
        form: form({ category: 'general', subject: 's', message: 'm', name: 'Ana', email: 'a@b.c' }),
        version: '1.0.0',
        json: '{"category":"general","subject":"s","message":"m","name":"Ana","email":"a@b.c","app_version":"1.0.0"}',
      },
    ];
    for (const c of cases) expect(JSON.stringify(ticketRequest(c.form, c.version))).toBe(c.json);
  });

  it('goes to the address the boot document names, or to the build host without one', () => {
    expect(ticketEndpoint()).toBe('https://tavrelo.app/api/submit-ticket');
    const meta = document.createElement('meta');
    meta.name = 'tavrelo-ticket-endpoint';
    meta.content = 'http://127.0.0.1:41234/api/submit-ticket';
    document.head.append(meta);
    expect(ticketEndpoint()).toBe('http://127.0.0.1:41234/api/submit-ticket');
  });
});

describe('the ticket answer', () => {
  const answering = (status: number, body: string | null) =>
    vi.fn(async () => new Response(body, { status, headers: { 'Content-Type': 'application/json' } }));
  const request = { category: 'bug', subject: 's', message: 'm' };

  it('posts the request as JSON', async () => {
    const fetcher = answering(200, '{"success":true,"id":"abc"}');
    await submitTicket('http://127.0.0.1:1/api/submit-ticket', request, fetcher);
    expect(fetcher).toHaveBeenCalledWith('http://127.0.0.1:1/api/submit-ticket', {
      method: 'POST',
      headers: { 'Content-Type': 'application/json' },
      body: '{"category":"bug","subject":"s","message":"m"}',
    });
  });

  it('is accepted only with a 2xx status and success true; the id is kept as text, or none', async () => {
    const accepted: [number, string, string | null][] = [
      [200, '{"success":true,"id":"3f2b9c1e-aaaa-bbbb-cccc-000000000000"}', '3f2b9c1e-aaaa-bbbb-cccc-000000000000'],
      [201, '{"success":true,"id":42}', '42'],
      [200, '{"success":true}', null],
      [200, '{"success":true,"id":null}', null],
    ];
    for (const [status, body, id] of accepted) {
      await expect(submitTicket('/t', request, answering(status, body))).resolves.toEqual({ id });
    }
  });

  it('fails with the service reason, else with the status, else with the network error', async () => {
    const refused: [number, string | null, string][] = [
      [200, '{"success":false,"message":"Subject too vague"}', 'Subject too vague'],
      [400, '{"success":true,"message":"Bad category"}', 'Bad category'],
      [500, null, 'API error 500: Failed to submit ticket.'],
      [200, 'not json', 'API error 200: Failed to submit ticket.'],
      [200, '{"success":"true"}', 'API error 200: Failed to submit ticket.'],
      [200, '[true]', 'API error 200: Failed to submit ticket.'],
      [503, '{"message":""}', 'API error 503: Failed to submit ticket.'],
    ];
    for (const [status, body, reason] of refused) {
      await expect(submitTicket('/t', request, answering(status, body))).rejects.toThrow(new Error(reason));
    }
    const offline = vi.fn(async () => {
      throw new TypeError('Failed to fetch');
    });
    await expect(submitTicket('/t', request, offline)).rejects.toThrow('Failed to fetch');
  });
});

describe('the chat message', () => {
  it('names the reference, the category label and the subject on their lines', () => {
    expect(
      chatMessage({ id: '3f2b9c1e-aaaa-bbbb-cccc-000000000000', category: 'billing', subject: 'Invoice missing' }).split('\n'),
    ).toEqual([
      'Halo Tavrelo Support! 👋',
      '',
      'Saya baru mengirimkan tiket dukungan dengan ID: *#3F2B9C1E*',
      '',
      '📂 Kategori: 💳 Billing & License',
      '📝 Subjek: Invoice missing',
      '',
      'Mohon bantu saya dengan masalah ini. Terima kasih! 🙏',
    ]);
  });

  it('writes an unknown category as it came, and names no ID when the service gave none', () => {
    expect(chatMessage({ id: null, category: 'partnership', subject: 'Hi' }).split('\n')).toEqual([
      'Halo Tavrelo Support! 👋',
      '',
      '📂 Kategori: partnership',
      '📝 Subjek: Hi',
      '',
      'Mohon bantu saya dengan masalah ini. Terima kasih! 🙏',
    ]);
  });
});
