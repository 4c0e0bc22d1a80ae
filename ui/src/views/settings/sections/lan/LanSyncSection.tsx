import { useCallback, useEffect, useState } from 'react';
import { invoke } from '../../../../bridge';
import { Button } from '../../../../components/Button';
import { copyText } from '../../../../services/clipboard';
import { playSound } from '../../../../services/sound';
import { useToast } from '../../../../services/toast';
import { useProgramEvent } from '../../../../services/useProgramEvent';
import { startVisibleInterval } from '../../../../services/useVisibleInterval';
import { sanitizeErrorMessage } from '../../../../utils/apiError';
import { MonitorIcon, ShieldAlertIcon, ShieldCheckIcon, SmartphoneIcon, TrashIcon } from '../../icons';
import type { SectionProps } from '../../types';
import './lanSync.css';

export const LAN_REFRESH_MS = 5000;
export const FIREWALL_ERROR_EVENT = 'tavrelo:firewall-error';

export interface TrustedPeer {
  public_key: string;
  name: string;
  ip: string | null;
  last_seen: string | null;
  added_at: string;
}

export interface PeerInfo {
  instance_name: string;
  ip: string;
  port: number;
  public_key: string | null;
  fingerprint?: string | null;
  key_changed?: boolean;
}

// The short fingerprint of a key as the program computes it, or null for a text that is no key.
function useKeyFingerprint(key: string): string | null {
  const [fingerprint, setFingerprint] = useState<string | null>(null);
  useEffect(() => {
    let current = true;
    setFingerprint(null);
    if (key !== '')
      invoke<string>('net_get_key_fingerprint', { publicKey: key })
        .then((value) => current && setFingerprint(value ?? null))
        .catch(() => {});
    return () => {
      current = false;
    };
  }, [key]);
  return fingerprint;
}

// This device's key, the paired devices and the devices found on the local network. Every
// refresh also keeps discovery started (the program advertises only while LAN sync is on).
export default function LanSyncSection({ t }: SectionProps) {
  const { showToast } = useToast();
  const [trusted, setTrusted] = useState<TrustedPeer[]>([]);
  const [discovered, setDiscovered] = useState<PeerInfo[]>([]);
  const [loading, setLoading] = useState(false);
  const [alias, setAlias] = useState('');
  const [peerKey, setPeerKey] = useState('');
  const [firewallError, setFirewallError] = useState<string | null>(null);
  const [publicKey, setPublicKey] = useState('');
  // Read off both screens before pairing: a key pasted from a message could be anyone's.
  const ownFingerprint = useKeyFingerprint(publicKey);
  const peerFingerprint = useKeyFingerprint(peerKey);

  const showError = (label: string, error: unknown) => {
    console.error(label, error);
    showToast(`${label}: ${sanitizeErrorMessage(error)}`, 'error');
  };

  const refresh = useCallback(async () => {
    setLoading(true);
    try {
      setTrusted((await invoke<TrustedPeer[] | null>('net_get_trusted_peers')) ?? []);
      setDiscovered((await invoke<PeerInfo[] | null>('net_get_discovered_peers')) ?? []);
      setPublicKey((await invoke<string>('net_start_lan_discovery')) ?? '');
    } catch (error) {
      console.error('LAN sync refresh failed:', error);
    } finally {
      setLoading(false);
    }
  }, []);

  useEffect(() => startVisibleInterval(() => void refresh(), LAN_REFRESH_MS), [refresh]);

  useProgramEvent(FIREWALL_ERROR_EVENT, (payload) => setFirewallError(String(payload)));

  // The buttons play their click themselves.
  const copyKey = async () => {
    try {
      await copyText(publicKey);
    } catch (error) {
      showToast(sanitizeErrorMessage(error), 'error');
      return;
    }
    showToast('Copied public key to clipboard!', 'success');
  };

  const pair = async () => {
    if (peerKey.trim() === '' || alias.trim() === '') {
      showToast('Please provide both an alias and a public key.', 'error');
      return;
    }
    try {
      // Stored exactly as typed: the program compares keys byte for byte.
      await invoke('net_add_trusted_peer', { publicKey: peerKey, name: alias });
      playSound('confirmation_001.ogg');
      showToast(`Paired with ${alias}`, 'success');
      setAlias('');
      setPeerKey('');
      await refresh();
    } catch (error) {
      showError('Failed to pair device', error);
    }
  };

  const unpair = async (key: string) => {
    playSound('click_001.ogg');
    try {
      await invoke('net_remove_trusted_peer', { publicKey: key });
      playSound('drop_001.ogg');
      showToast('Removed trusted peer', 'success');
      await refresh();
    } catch (error) {
      showError('Failed to unpair trusted peer', error);
    }
  };

  return (
    <div className="lan-sync">
      <p className="lan-sync-intro">
        Synchronize selected snippet groups securely across your local network without internet access or cloud
        servers.
      </p>
      <p className="lan-hint" data-testid="lan-clipboard-unencrypted">
        {t('lanClipboardUnencrypted')}
      </p>

      {publicKey !== '' && (
        <div className="lan-card" data-testid="lan-public-key">
          <h4>{t('lanDevicePublicKey')}</h4>
          <p className="lan-hint">Share this key with your colleague so they can pair with your device.</p>
          <div className="lan-key-row">
            <input
              className="input lan-mono"
              readOnly
              value={publicKey}
              onClick={(event) => {
                playSound('click_001.ogg');
                event.currentTarget.select();
              }}
            />
            <Button variant="secondary" onClick={() => void copyKey()}>
              Copy
            </Button>
          </div>
          {ownFingerprint !== null && (
            <p className="lan-hint" data-testid="lan-own-fingerprint">
              Fingerprint: <span className="lan-mono">{ownFingerprint}</span>
            </p>
          )}
        </div>
      )}

      {firewallError !== null && (
        <div className="lan-card lan-firewall" role="alert">
          <h4>
            <ShieldAlertIcon size={16} /> {t('lanFirewallWarning')}
          </h4>
          <p>{t('lanFirewallDesc')}</p>
          <pre>Error: {firewallError}</pre>
        </div>
      )}

      <div className="lan-card" data-testid="lan-trusted">
        <h4>
          <ShieldCheckIcon size={16} /> {t('lanTrustedDevices')}
        </h4>
        {trusted.length === 0 ? (
          <p className="lan-empty">No trusted devices paired yet.</p>
        ) : (
          trusted.map((peer) => (
            <div className="lan-row" key={peer.public_key}>
              <div>
                <strong>{peer.name}</strong>
                <div className="lan-mono lan-small">
                  {peer.public_key === '' ? '' : `${peer.public_key.slice(0, 16)}...`}
                </div>
              </div>
              <button
                type="button"
                className="lan-unpair"
                title="Unpair Device"
                aria-label="Unpair Device"
                onClick={() => void unpair(peer.public_key)}
              >
                <TrashIcon size={16} />
              </button>
            </div>
          ))
        )}
      </div>

      <div className="lan-card" data-testid="lan-pair">
        <h4>{t('lanPairNewDevice')}</h4>
        <input
          className="input"
          placeholder="Device Alias (e.g. Alice's Laptop)"
          value={alias}
          onChange={(event) => setAlias(event.target.value)}
        />
        <input
          className="input lan-mono"
          placeholder="Peer Public Key (Base64)"
          value={peerKey}
          onChange={(event) => setPeerKey(event.target.value)}
        />
        {peerKey !== '' && (
          <p className="lan-hint" data-testid="lan-peer-fingerprint">
            {peerFingerprint === null ? (
              'This is not a device key: syncs from it will never be accepted.'
            ) : (
              <>
                Fingerprint: <span className="lan-mono">{peerFingerprint}</span>. Pair only if the other device
                shows the same fingerprint.
              </>
            )}
          </p>
        )}
        <Button
          variant="primary"
          leftIcon={<SmartphoneIcon size={16} />}
          disabled={alias === '' || peerKey === ''}
          onClick={() => void pair()}
        >
          {t('lanPairNewDevice')}
        </Button>
      </div>

      <div className="lan-card" data-testid="lan-discovered">
        <h4>
          <MonitorIcon size={16} /> {t('lanDiscoveredOnLan')}
        </h4>
        {discovered.length === 0 ? (
          <p className="lan-empty">{loading ? 'Scanning network...' : 'No Tavrelo peers discovered.'}</p>
        ) : (
          discovered.map((peer) => (
            <div className="lan-row" key={`${peer.instance_name} ${peer.public_key ?? ''}`}>
              <div>
                <strong>{peer.instance_name}</strong>
                <div className="lan-mono lan-small">
                  {peer.ip}:{peer.port}
                  {peer.fingerprint ? ` · ${peer.fingerprint}` : ''}
                </div>
              </div>
              {peer.key_changed ? (
                <span className="lan-key-changed" role="status">
                  <ShieldAlertIcon size={14} /> Key changed: another device may be using this name
                </span>
              ) : (
                <span className="lan-available">Available</span>
              )}
            </div>
          ))
        )}
      </div>
    </div>
  );
}
