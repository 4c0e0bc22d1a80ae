import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { invoke } from '../../bridge';
import { createTranslator, type Language } from '../../i18n';
import { playSound } from '../../services/sound';
import { useToast } from '../../services/toast';
import { useProgramEvent } from '../../services/useProgramEvent';
import { AccountsTab } from './AccountsTab';
import { AddAccountTab } from './AddAccountTab';
import { CheckingLock, LockGate, NoPinGate } from './LockGate';
import { readLockState, SettingsTab } from './SettingsTab';
import { TrashDialog } from './TrashDialog';
import { useOtpImports } from './useOtpImports';
import { useVaultAccounts } from './useVaultAccounts';
import { VaultHeader } from './VaultHeader';
import type { VaultLockState } from './vaultTypes';
import './vault.css';

type VaultTab = 'accounts' | 'import' | 'settings';
const TABS: [VaultTab, string][] = [
  ['accounts', 'mfaAccounts'],
  ['import', 'mfaImport'],
  ['settings', 'mfaSettings'],
];
const SEARCH_DEBOUNCE_MS = 200;

const firstImage = (items: Iterable<{ type: string }>) => [...items].find((item) => item.type.startsWith('image/'));

export default function VaultPage({ language }: { language: Language }) {
  const t = useMemo(() => createTranslator(language), [language]);
  const { showToast } = useToast();
  const list = useVaultAccounts();
  const [tab, setTab] = useState<VaultTab>('accounts');
  const [search, setSearch] = useState('');
  const [lock, setLock] = useState<VaultLockState & { known: boolean }>({ has_pin: false, is_unlocked: false, known: false });
  const [editing, setEditing] = useState<{ uuid: string; text: string } | null>(null);
  const [trashing, setTrashing] = useState<string | null>(null);
  const searchRef = useRef(search);
  searchRef.current = search;

  const reload = useCallback(() => void list.readFirst(searchRef.current), [list.readFirst]);

  const applyLock = useCallback(
    (state: VaultLockState) => {
      setLock({ has_pin: state.has_pin, is_unlocked: state.is_unlocked, known: true });
      if (!state.is_unlocked) {
        list.emptyForLock();
        setEditing(null);
        setTrashing(null);
      }
    },
    [list.emptyForLock],
  );

  // A lock event newer than a lock read wins over the read's answer.
  const lockEvents = useRef(0);

  // On entry and on each search change: the lock first, then the first page when unlocked.
  useEffect(() => {
    let active = true;
    const eventsBefore = lockEvents.current;
    void readLockState().then((state) => {
      if (!active || lockEvents.current !== eventsBefore) return;
      applyLock(state);
      if (state.is_unlocked) reload();
      else list.stopLoading();
    });
    return () => {
      active = false;
    };
  }, [search]);

  // And once more when the typing (or the lock) has settled.
  useEffect(() => {
    if (!lock.is_unlocked) return;
    const timer = setTimeout(reload, SEARCH_DEBOUNCE_MS);
    return () => clearTimeout(timer);
  }, [search, lock.is_unlocked]);

  useProgramEvent('vault-lock-state-changed', (payload) => {
    const state = payload as VaultLockState;
    lockEvents.current += 1;
    applyLock(state);
    if (state.is_unlocked) reload();
  });
  useProgramEvent('mfa-accounts-updated', reload);

  const showAccounts = useCallback(() => {
    setTab('accounts');
    reload();
  }, [reload]);
  const toAccounts = useCallback(() => setTab('accounts'), []);
  const imports = useOtpImports(t, toAccounts);

  // Escape, and QR images pasted anywhere while the page is open.
  const escapeState = useRef({ trashing, tab });
  escapeState.current = { trashing, tab };
  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (event.key !== 'Escape') return;
      if (escapeState.current.trashing) {
        playSound('confirmation_001.ogg');
        setTrashing(null);
      } else if (escapeState.current.tab !== 'accounts') {
        setTab('accounts');
      }
    };
    const onPaste = (event: ClipboardEvent) => {
      const item = firstImage(event.clipboardData?.items ?? []) as DataTransferItem | undefined;
      const image = item?.getAsFile();
      if (!image) return;
      event.preventDefault();
      void imports.importQrImage(image);
    };
    window.addEventListener('keydown', onKey);
    window.addEventListener('paste', onPaste);
    return () => {
      window.removeEventListener('keydown', onKey);
      window.removeEventListener('paste', onPaste);
    };
  }, [imports.importQrImage]);

  const saveAlias = async () => {
    if (!editing) return;
    const account = list.accounts.find((item) => item.uuid === editing.uuid);
    const alias = editing.text.trim();
    if (alias === '' || alias === account?.alias) {
      setEditing(null);
      return;
    }
    try {
      await invoke('mfa_update_alias', { uuid: editing.uuid, newAlias: alias });
      list.renameAccount(editing.uuid, alias);
      playSound('confirmation_001.ogg');
      showToast(t('toastAliasUpdated'), 'success');
      setEditing(null);
    } catch (error) {
      showToast(error, 'error');
    }
  };

  const closeTrash = () => {
    playSound('close_001.ogg');
    setTrashing(null);
  };
  const confirmTrash = async () => {
    const uuid = trashing;
    if (!uuid) return;
    playSound('error_001.ogg');
    setTrashing(null);
    try {
      await invoke('vault_trash_account', { uuid });
      list.removeAccount(uuid);
      playSound('drop_001.ogg');
      showToast('Account moved to trash', 'success');
    } catch (error) {
      showToast(error, 'error');
    }
  };

  const gated = tab !== 'settings';
  let body;
  if (gated && !lock.known) body = <CheckingLock />;
  else if (gated && !lock.has_pin && !lock.is_unlocked) body = <NoPinGate onOpenSettings={() => setTab('settings')} />;
  else if (gated && !lock.is_unlocked)
    body = (
      <LockGate
        onUnlocked={() => {
          setLock((current) => ({ ...current, is_unlocked: true }));
          reload();
        }}
      />
    );
  else if (tab === 'accounts')
    body = (
      <AccountsTab
        t={t}
        list={list}
        search={search}
        onSearch={setSearch}
        editing={
          editing && {
            uuid: editing.uuid,
            edit: {
              text: editing.text,
              setText: (text) => setEditing({ uuid: editing.uuid, text }),
              save: () => void saveAlias(),
              cancel: () => setEditing(null),
            },
          }
        }
        onStartEdit={(uuid, alias) => setEditing({ uuid, text: alias })}
        onDelete={setTrashing}
        onAdd={() => setTab('import')}
      />
    );
  else if (tab === 'import')
    body = <AddAccountTab t={t} onAdded={showAccounts} {...imports} />;
  else body = <SettingsTab t={t} />;

  return (
    <div
      className="mfa-page"
      onDragOver={(event) => event.preventDefault()}
      onDrop={(event) => {
        event.preventDefault();
        const file = event.dataTransfer.files[0];
        if (file?.type.startsWith('image/')) void imports.importQrImage(file);
      }}
    >
      <VaultHeader t={t} />
      <nav className="mfa-tabs" role="tablist">
        {TABS.map(([id, key]) => (
          <button
            key={id}
            type="button"
            role="tab"
            aria-selected={tab === id}
            className={`mfa-tab${tab === id ? ' mfa-tab--active' : ''}`}
            onClick={() => {
              playSound('switch_001.ogg');
              setTab(id);
            }}
          >
            {t(key)}
          </button>
        ))}
      </nav>
      <div className="mfa-body">{body}</div>
      {trashing && (
        <TrashDialog
          t={t}
          account={list.accounts.find((account) => account.uuid === trashing)}
          onClose={closeTrash}
          onConfirm={() => void confirmTrash()}
        />
      )}
    </div>
  );
}
