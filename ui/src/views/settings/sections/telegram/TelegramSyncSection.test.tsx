import { act, fireEvent, screen } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { renderSection, toastKind, toastText } from '../../test/renderSection';

vi.mock('../../../../bridge', () => import('../test/sectionBridge'));
vi.mock('../../../../services/sound', () => ({ playSound: vi.fn() }));
const bridge = await import('../test/sectionBridge');
const { playSound } = await import('../../../../services/sound');
const { default: TelegramSyncSection } = await import('./TelegramSyncSection');
const { newPairingCode, PAIRING_CODE_LENGTH } = await import('./pairingCode');

const settle = () => act(async () => {});
const tokenField = () => document.getElementById('telegram-bot-token') as HTMLInputElement;
const pairButton = () => screen.getByRole('button', { name: /Pair via Telegram|Waiting for \/start/ });
const sounds = () => vi.mocked(playSound).mock.calls.map(([sound]) => sound);
const stores = () => bridge.callsOf('set_preference');

async function openSection(stored: Record<string, string | null>) {
  bridge.answer('get_preference', ({ key }) => stored[String(key)] ?? null);
  renderSection(TelegramSyncSection);
  await settle();
}

beforeEach(() => {
  bridge.resetBridgeDouble();
  vi.mocked(playSound).mockClear();
  vi.spyOn(console, 'error').mockImplementation(() => {});
  bridge.answer('set_preference', () => null);
});

describe('TelegramSyncSection', () => {
  it('shows what is stored: the masked token, the lifetime and the paired box', async () => {
    await openSection({ telegram_bot_token: '********', telegram_expiry: '7d', telegram_chat_id: '42' });
    expect(tokenField().value).toBe('********');
    expect(tokenField().type).toBe('password');
    expect(screen.getByTestId('telegram-expiry')).toHaveProperty('value', '7d');
    expect(screen.getByTestId('telegram-paired').textContent).toContain('Paired with Telegram');
    expect(screen.queryByText(/Fully offline/)).toBeNull();
    fireEvent.click(screen.getByTitle('Show token'));
    expect(tokenField().type).toBe('text');
    expect(screen.getByTitle('Hide token')).toBeTruthy();
  });

  it('pairs with a fresh code, storing the token and the lifetime first', async () => {
    await openSection({});
    bridge.answer('telegram_poll_pairing', () => 987654321);
    fireEvent.change(tokenField(), { target: { value: ' 123:abc ' } });
    fireEvent.change(screen.getByTestId('telegram-expiry'), { target: { value: '24h' } });
    fireEvent.click(pairButton());
    await settle();
    expect(stores()).toEqual([
      { key: 'telegram_bot_token', value: ' 123:abc ' },
      { key: 'telegram_expiry', value: '24h' },
    ]);
    const [{ botToken, pairingCode }] = bridge.callsOf('telegram_poll_pairing') as [{ botToken: string; pairingCode: string }];
    expect(botToken).toBe(' 123:abc ');
    expect(pairingCode).toMatch(/^[A-Za-z0-9]{12}$/);
    expect(toastText()).toBe('Successfully paired with Telegram!');
    expect(sounds()).toContain('confirmation_001.ogg');
    expect(screen.getByTestId('telegram-paired')).toBeTruthy();

    fireEvent.click(screen.getByRole('button', { name: 'Unpair' }));
    await settle();
    expect(stores().at(-1)).toEqual({ key: 'telegram_chat_id', value: '' });
    expect(toastText()).toBe('Unpaired successfully');
    expect(sounds()).toContain('drop_001.ogg');
    expect(screen.queryByTestId('telegram-paired')).toBeNull();
  });

  it.each([
    ['a blank token', '   ', null, 'Please enter a valid Bot Token'],
    ['no /start in time', '1:a', null, 'Telegram pairing failed: Pairing timed out. Please make sure you sent /start to the bot.'],
    ['a refused token', '1:a', 'Telegram API error: 401 Unauthorized', 'Telegram pairing failed: Telegram API error: 401 Unauthorized'],
  ])('reports %s', async (_case, token, refusal, shown) => {
    await openSection({});
    bridge.answer('telegram_poll_pairing', () => {
      if (refusal) throw refusal;
      return null;
    });
    fireEvent.change(tokenField(), { target: { value: token } });
    fireEvent.click(pairButton());
    await settle();
    expect(toastText()).toBe(shown);
    expect(toastKind()).toContain('error');
    expect(pairButton().hasAttribute('disabled')).toBe(false);
  });

  it('draws codes of the alphabet only, without the bias of the top bytes', () => {
    const bytes = [255, 248, 0, 61, 62, 123, 124, 7, 8, 9, 10, 11, 12, 13, 14, 15];
    const code = newPairingCode((buffer) => {
      buffer.set(bytes.splice(0, buffer.length));
      return buffer;
    });
    expect(code).toHaveLength(PAIRING_CODE_LENGTH);
    expect(code).toBe('A9A9AHIJKLMN');
  });
});
