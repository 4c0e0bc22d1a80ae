import { useCallback, useEffect, useRef, useState, type KeyboardEvent } from 'react';
import { invoke } from '../../bridge';
import { playSound } from '../../services/sound';
import { useToast } from '../../services/toast';
import { useProgramEvent } from '../../services/useProgramEvent';
import { reportError } from '../../utils/apiError';
import { useFocusRefresh } from '../magicMenu/useFocusRefresh';
import { countdownLevel, hasCode } from '../vault/accountPresentation';
import { menuImportUri, readAsDataUrl } from '../vault/importTexts';
import { useRemainingSeconds } from '../vault/useRemainingSeconds';
import { filterAccounts } from './menuAccounts';
import { MenuPinGate } from './MenuPinGate';
import { useMenuActions } from './useMenuActions';
import { useMfaMenuList, type MenuMode } from './useMfaMenuList';
import '../vault/vault.css';
import './mfaMenu.css';

const FOCUS_DELAY_MS = 60;
const COUNTDOWN_COLOURS = { success: '#a6e3a1', warning: '#f9e2af', error: '#f38ba8' };
const FOOTERS: Record<MenuMode, string[]> = {
  locked: ['⏎ Submit PIN', 'Esc Close'],
  list: ['↑↓ Navigate', '⏎ Copy OTP', 'Ctrl+P Pass', 'Esc Close'],
  disabled: ['Esc Close'],
};
export const SEARCH_INPUT_ID = 'mfa-magic-menu-search-input';

function hideMenu() {
  invoke('hide_mfa_menu').catch((error: unknown) => console.error('Failed to hide the vault menu:', error));
}

// The vault's pop-up: find an account by typing and have its code typed, its login filled in or
// its code or password copied; also the menu's PIN gate and a quick import of pasted secrets.
export default function MfaMagicMenu() {
  const { showToast } = useToast();
  const report = useCallback((error: unknown, context: string) => reportError(error, showToast, context), [showToast]);
  const list = useMfaMenuList(report);
  const secondsLeft = useRemainingSeconds();
  const [search, setSearch] = useState('');
  const [selected, setSelected] = useState(0);
  const searchField = useRef<HTMLInputElement>(null);
  const pinField = useRef<HTMLInputElement>(null);
  const clearSearch = useCallback(() => setSearch(''), []);
  const actions = useMenuActions(report, clearSearch);
  const rows = filterAccounts(list.accounts, search);
  const colour = COUNTDOWN_COLOURS[countdownLevel(secondsLeft)];

  const focusLater = (mode: MenuMode) =>
    setTimeout(() => (mode === 'locked' ? pinField.current : searchField.current)?.focus(), FOCUS_DELAY_MS);
  const reload = useCallback(async () => focusLater(await list.reload()), [list.reload]);

  // Every activation starts over: empty search, first row, fresh list for the window the user came from.
  const startOver = useRef(() => {});
  startOver.current = () => {
    setSearch('');
    setSelected(0);
    void list.reloadBlur();
    void reload();
  };
  // The mount and both focus signals of one activation start over once.
  useFocusRefresh(() => startOver.current());
  useProgramEvent('mfa-accounts-updated', () => void reload());
  useProgramEvent('vault-lock-state-changed', () => void reload());

  // Resolves true when the text was imported.
  const importText = useCallback(
    async (text: string): Promise<boolean> => {
      if (list.mode === 'locked') return false;
      const uri = menuImportUri(text.trim());
      if (!uri) return false;
      try {
        await invoke('mfa_import_otpauth', { uri });
        playSound('confirmation_001.ogg');
        showToast('MFA account imported successfully', 'success');
        setSearch('');
        void reload();
        return true;
      } catch (error) {
        report(error, 'Failed to import MFA account');
        return false;
      }
    },
    [list.mode, reload, report, showToast],
  );

  useEffect(() => {
    const onPaste = (event: ClipboardEvent) => {
      if (list.mode === 'locked' || !event.clipboardData) return;
      const image = [...event.clipboardData.items].find((item) => item.type.startsWith('image/'))?.getAsFile();
      if (image) {
        event.preventDefault();
        void (async () => {
          try {
            const dataUrl = await readAsDataUrl(image);
            const decoded = dataUrl ? await invoke<string>('mfa_decode_qr_image', { base64Data: dataUrl }) : '';
            if (!decoded?.startsWith('otpauth://')) {
              console.warn('Unrecognized or unsupported QR code format');
              return;
            }
            await invoke('mfa_import_otpauth', { uri: decoded });
            playSound('confirmation_001.ogg');
            setSearch('');
            void reload();
          } catch (error) {
            console.error('Failed to import the pasted QR image:', error);
          }
        })();
        return;
      }
      const text = event.clipboardData.getData('text/plain').trim();
      if (!menuImportUri(text)) return;
      event.preventDefault();
      void importText(text).then((imported) => !imported && setSearch(text));
    };
    window.addEventListener('paste', onPaste);
    return () => window.removeEventListener('paste', onPaste);
  }, [list.mode, importText, reload]);

  useEffect(() => {
    if (rows[selected]) document.getElementById(`mfa-magic-item-${rows[selected].uuid}`)?.scrollIntoView?.({ block: 'nearest' });
  }, [selected]);

  const onKeyDown = (event: KeyboardEvent) => {
    if (event.key === 'Escape') {
      event.preventDefault();
      setSearch('');
      hideMenu();
      return;
    }
    if (list.mode !== 'list') return;
    const row = rows[selected];
    if (event.ctrlKey && event.key.toLowerCase() === 'p') {
      event.preventDefault();
      if (row) void actions.copyPassword(row);
    } else if (event.key === 'ArrowDown') {
      event.preventDefault();
      setSelected(Math.max(0, Math.min(selected + 1, rows.length - 1)));
    } else if (event.key === 'ArrowUp') {
      event.preventDefault();
      setSelected(Math.max(selected - 1, 0));
    } else if (event.key === 'Enter') {
      event.preventDefault();
      if (row) {
        if (row.has_password && (event.shiftKey || event.ctrlKey)) actions.autofill(row, true);
        else actions.choose(row);
      } else if (search.trim() !== '') {
        void importText(search.trim());
      }
    }
  };

  return (
    <div className="magic-menu-root mfa-menu-root" data-view="MfaMagicMenu" onKeyDown={onKeyDown}>
      <div className="magic-menu-window mfa-menu-window">
        {list.mode === 'disabled' ? (
          <div className="mfa-menu-gate">
            <div className="mfa-menu-gate-icon">🔒</div>
            <h2 className="mfa-menu-gate-title">Vault Magic Menu Disabled</h2>
            <p className="mfa-menu-gate-text">Vault Magic Menu is currently disabled in Vault Settings.</p>
          </div>
        ) : list.mode === 'locked' ? (
          <MenuPinGate
            ref={pinField}
            biometricUsable={list.biometricUsable}
            onUnlocked={() => {
              list.setMode('list');
              void reload();
            }}
          />
        ) : (
          <>
            <div className="magic-menu-search">
              <span className="magic-menu-icon" style={{ color: colour }}>
                🔐
              </span>
              <input
                id={SEARCH_INPUT_ID}
                ref={searchField}
                className="magic-menu-input"
                type="text"
                autoFocus
                autoComplete="off"
                spellCheck={false}
                placeholder="Search Vault & MFA accounts…"
                value={search}
                onChange={(event) => {
                  setSearch(event.target.value);
                  setSelected(0);
                }}
              />
              <span className="mfa-menu-seconds" style={{ color: colour }}>
                {secondsLeft}s
              </span>
            </div>
            <div className="magic-menu-results" role="listbox" aria-label="Vault accounts">
              {rows.length === 0 && (
                <div className="magic-menu-empty">{search ? 'No matching accounts.' : 'No accounts configured.'}</div>
              )}
              {rows.map((row, index) => {
                const code = hasCode(row);
                const isSelected = index === selected;
                const blur = !isSelected && list.isBlurred(row.uuid) ? ' mfa-blurred' : '';
                return (
                  <div
                    key={row.uuid}
                    id={`mfa-magic-item-${row.uuid}`}
                    role="option"
                    aria-selected={isSelected}
                    className={`mfa-menu-row${isSelected ? ' mfa-menu-row--selected' : ''}`}
                    onMouseMove={() => index !== selected && setSelected(index)}
                    onMouseDown={(event) => {
                      if ((event.target as HTMLElement).closest('button')) return;
                      actions.choose(row);
                    }}
                  >
                    <div className="mfa-menu-row-text">
                      <span className={`mfa-menu-alias${blur}`}>{code ? `mfa-${row.alias}` : row.alias}</span>
                      <span className={`mfa-menu-details${blur}`}>
                        {row.issuer ? `${row.issuer} · ` : ''}
                        {row.account_name}
                      </span>
                    </div>
                    {row.is_healthy ? (
                      <span className="mfa-menu-uses">×{row.usage_count}</span>
                    ) : (
                      <span className="mfa-menu-corrupt">⚠️ Corrupted</span>
                    )}
                    <div className="mfa-menu-actions">
                      {row.has_password && (
                        <>
                          <button type="button" title="Autofill Credentials (Username & Password)" onClick={() => actions.autofill(row)}>
                            ⚡
                          </button>
                          <button type="button" title="Copy Password" onClick={() => void actions.copyPassword(row)}>
                            {actions.copiedId === `${row.uuid}-pass` ? '✓' : '🔑'}
                          </button>
                        </>
                      )}
                      {code && (
                        <button type="button" title="Copy OTP" onClick={() => void actions.copyCode(row)}>
                          {actions.copiedId === row.uuid ? '✓' : '📋'}
                        </button>
                      )}
                    </div>
                  </div>
                );
              })}
            </div>
          </>
        )}
        <div className="magic-menu-footer">
          {FOOTERS[list.mode].map((hint) => (
            <span key={hint}>{hint}</span>
          ))}
        </div>
      </div>
    </div>
  );
}
