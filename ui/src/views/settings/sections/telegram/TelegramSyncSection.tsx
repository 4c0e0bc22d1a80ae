import { useEffect, useState } from 'react';
import { invoke } from '../../../../bridge';
import { Button } from '../../../../components/Button';
import { playSound } from '../../../../services/sound';
import { useToast } from '../../../../services/toast';
import { reportError } from '../../../../utils/apiError';
import { Selector } from '../../controls/Selector';
import { CheckCircleIcon, CopyIcon, EyeIcon, EyeOffIcon, PaperPlaneIcon, PhoneIcon, RefreshIcon } from '../../icons';
import type { SectionProps } from '../../types';
import { newPairingCode } from './pairingCode';
import { TELEGRAM_TEXTS as T, LIFETIME_OPTIONS } from './telegramTexts';
import '../sections.css';
import './telegramSync.css';
import { copyText } from '../../../../services/clipboard';

// What the pages read for a stored secret: the token itself never reaches the page.
const STORED_SECRET = '********';

// The user's own bot links one chat: the token and the lifetime are stored when pairing starts;
// pairing waits for "/start <code>" from the chat; Unpair forgets the chat only.
export default function TelegramSyncSection({ t }: SectionProps) {
  const { showToast } = useToast();
  const [token, setToken] = useState('');
  const [tokenShown, setTokenShown] = useState(false);
  const [lifetime, setLifetime] = useState('indefinitely');
  const [paired, setPaired] = useState(false);
  const [pairing, setPairing] = useState(false);

  useEffect(() => {
    let alive = true;
    const read = (key: string) => invoke<string | null>('get_preference', { key });
    Promise.all([read('telegram_bot_token'), read('telegram_expiry'), read('telegram_chat_id')]).then(
      ([storedToken, storedLifetime, chatId]) => {
        if (!alive) return;
        if (typeof storedToken === 'string' && storedToken !== '') setToken(storedToken);
        if (typeof storedLifetime === 'string' && storedLifetime !== '') setLifetime(storedLifetime);
        setPaired(typeof chatId === 'string' && chatId !== '');
      },
      (error: unknown) => {
        console.error('Failed to load Telegram sync settings:', error);
        if (alive) showToast(T.loadFailed, 'error');
      },
    );
    return () => {
      alive = false;
    };
  }, [showToast]);

  const copyToken = async () => {
    try {
      await copyText(token);
      showToast(T.tokenCopied, 'success');
    } catch (error) {
      reportError(error, showToast, T.copyFailed);
    }
  };

  const pair = async () => {
    if (token.trim() === '') {
      showToast(T.enterValidToken, 'error');
      return;
    }
    setPairing(true);
    try {
      await invoke('set_preference', { key: 'telegram_bot_token', value: token });
      await invoke('set_preference', { key: 'telegram_expiry', value: lifetime });
      const code = newPairingCode();
      showToast(T.sendStart(code), 'success');
      const chatId = await invoke<number | null>('telegram_poll_pairing', { botToken: token, pairingCode: code });
      if (chatId === null || chatId === undefined) {
        // Our own text, shown whole: the shared error report would mask "/start" as a path.
        showToast(`${T.pairingFailed}: ${T.timedOut}`, 'error');
        return;
      }
      setPaired(true);
      playSound('confirmation_001.ogg');
      showToast(T.paired, 'success');
    } catch (error) {
      reportError(error, showToast, T.pairingFailed);
    } finally {
      setPairing(false);
    }
  };

  const unpair = async () => {
    try {
      await invoke('set_preference', { key: 'telegram_chat_id', value: '' });
      setPaired(false);
      playSound('drop_001.ogg');
      showToast(T.unpaired, 'success');
    } catch (error) {
      reportError(error, showToast, T.unpairFailed);
    }
  };

  return (
    <div className="telegram-sync" data-testid="telegram-sync">
      <p className="settings-row-hint">{T.description}</p>
      <div className="telegram-card">
        <div className="telegram-card-title">
          <PhoneIcon /> {t('telegramBotConfig')}
        </div>
        <label className="telegram-label" htmlFor="telegram-bot-token">
          {t('telegramBotToken')}
        </label>
        <div className="telegram-token-row">
          <div className="telegram-token-field">
            <input
              id="telegram-bot-token"
              className="input"
              type={tokenShown ? 'text' : 'password'}
              placeholder={T.tokenPlaceholder}
              autoComplete="off"
              spellCheck={false}
              value={token}
              onChange={(event) => setToken(event.target.value)}
            />
            <button
              type="button"
              className="telegram-eye"
              title={tokenShown ? T.hideToken : T.showToken}
              aria-label={tokenShown ? T.hideToken : T.showToken}
              onClick={() => setTokenShown((shown) => !shown)}
            >
              {tokenShown ? <EyeOffIcon /> : <EyeIcon />}
            </button>
          </div>
          <Button
            variant="secondary"
            iconOnly
            leftIcon={<CopyIcon />}
            title={T.copyToken}
            disabled={token === '' || token === STORED_SECRET}
            onClick={() => void copyToken()}
          >
            {null}
          </Button>
        </div>
        <label className="telegram-label" htmlFor="telegram-expiry">
          {T.expiryLabel}
        </label>
        <Selector value={lifetime} options={LIFETIME_OPTIONS} onChange={setLifetime} ariaLabel={T.expiryLabel} testId="telegram-expiry" />
        {paired ? (
          <div className="telegram-paired" data-testid="telegram-paired">
            <CheckCircleIcon /> <span>{T.pairedWith}</span>
            <Button variant="secondary" onClick={() => void unpair()}>
              {T.unpair}
            </Button>
          </div>
        ) : (
          <Button
            variant="primary"
            className="telegram-pair"
            disabled={token === '' || pairing}
            leftIcon={pairing ? <RefreshIcon className="telegram-spin" /> : <PaperPlaneIcon />}
            onClick={() => void pair()}
          >
            {pairing ? T.waiting : T.pairButton}
          </Button>
        )}
      </div>
    </div>
  );
}
