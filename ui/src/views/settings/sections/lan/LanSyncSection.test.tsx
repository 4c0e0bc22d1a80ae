import { act, fireEvent, screen } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { renderSection, toastKind, toastText } from '../../test/renderSection';

vi.mock('../../../../bridge', () => import('../test/sectionBridge'));
vi.mock('../../../../services/sound', () => ({ playSound: vi.fn() }));
const bridge = await import('../test/sectionBridge');
const { playSound } = await import('../../../../services/sound');
const { default: LanSyncSection, LAN_REFRESH_MS } = await import('./LanSyncSection');

const KEY = 'n33koweSh788GvoPCr9xfNd1APC6dh+Jzy7TSFbz+kk=';
const OTHER = 'AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=';
const settle = () => act(async () => {});
const sounds = () => vi.mocked(playSound).mock.calls.map(([sound]) => sound);
const aliasField = () => screen.getByPlaceholderText("Device Alias (e.g. Alice's Laptop)") as HTMLInputElement;
const keyField = () => screen.getByPlaceholderText('Peer Public Key (Base64)') as HTMLInputElement;
const pairButton = () => screen.getByRole('button', { name: /Pair New Device/ }) as HTMLButtonElement;

let trusted: { public_key: string; name: string }[] = [];

beforeEach(() => {
  bridge.resetBridgeDouble();
  vi.mocked(playSound).mockClear();
  vi.spyOn(console, 'error').mockImplementation(() => {});
  trusted = [];
  bridge.answer('net_get_trusted_peers', () => trusted.map((peer) => ({ ...peer, ip: null, last_seen: null, added_at: 't' })));
  bridge.answer('net_get_discovered_peers', () => []);
  bridge.answer('net_start_lan_discovery', () => KEY);
  bridge.answer('net_get_key_fingerprint', (args) =>
    args.publicKey === KEY ? '9f86 d081 884c 7d65' : args.publicKey === OTHER ? '2c26 b46b 68ff c68f' : Promise.reject('Not a device public key'),
  );
  bridge.answer('net_add_trusted_peer', (args) => {
    trusted = [...trusted.filter((peer) => peer.public_key !== args.publicKey), { public_key: String(args.publicKey), name: String(args.name) }];
    return null;
  });
  bridge.answer('net_remove_trusted_peer', (args) => {
    trusted = trusted.filter((peer) => peer.public_key !== args.publicKey);
    return null;
  });
});

describe('LanSyncSection', () => {
  it('scans at once, shows the key, and refreshes every five seconds while open', async () => {
    vi.useFakeTimers();
    try {
      const view = renderSection(LanSyncSection);
      expect(screen.getByText('Scanning network...')).toBeTruthy();
      await settle();
      expect(screen.getByText('No trusted devices paired yet.')).toBeTruthy();
      expect(screen.getByText('No Tavrelo peers discovered.')).toBeTruthy();
      expect((screen.getByDisplayValue(KEY) as HTMLInputElement).readOnly).toBe(true);
      expect(bridge.callsOf('net_start_lan_discovery')).toHaveLength(1);

      bridge.answer('net_get_discovered_peers', () => [{ instance_name: 'Laptop', ip: '10.0.0.7', port: 14200, public_key: null }]);
      await act(async () => vi.advanceTimersByTime(LAN_REFRESH_MS));
      expect(screen.getByText('Laptop')).toBeTruthy();
      expect(screen.getByText('10.0.0.7:14200')).toBeTruthy();
      expect(bridge.callsOf('net_start_lan_discovery')).toHaveLength(2);

      view.unmount();
      await act(async () => vi.advanceTimersByTime(3 * LAN_REFRESH_MS));
      expect(bridge.callsOf('net_start_lan_discovery')).toHaveLength(2);
    } finally {
      vi.useRealTimers();
    }
  });

  it('pairs with the texts as typed, refuses blank ones, and unpairs', async () => {
    renderSection(LanSyncSection);
    await settle();
    expect(pairButton().disabled).toBe(true);

    fireEvent.change(aliasField(), { target: { value: '   ' } });
    fireEvent.change(keyField(), { target: { value: KEY } });
    expect(pairButton().disabled).toBe(false);
    fireEvent.click(pairButton());
    await settle();
    expect(toastText()).toBe('Please provide both an alias and a public key.');
    expect(bridge.callsOf('net_add_trusted_peer')).toEqual([]);

    fireEvent.change(aliasField(), { target: { value: 'Work Laptop' } });
    fireEvent.change(keyField(), { target: { value: `${KEY} ` } });
    fireEvent.click(pairButton());
    await settle();
    expect(bridge.callsOf('net_add_trusted_peer')).toEqual([{ publicKey: `${KEY} `, name: 'Work Laptop' }]);
    expect(toastText()).toBe('Paired with Work Laptop');
    expect(toastKind()).toBe('success');
    expect(aliasField().value).toBe('');
    expect(screen.getByText('Work Laptop')).toBeTruthy();
    expect(screen.getByText(`${KEY.slice(0, 16)}...`)).toBeTruthy();
    expect(sounds()).toContain('confirmation_001.ogg');

    fireEvent.click(screen.getByTitle('Unpair Device'));
    await settle();
    expect(bridge.callsOf('net_remove_trusted_peer')).toEqual([{ publicKey: `${KEY} ` }]);
    expect(toastText()).toBe('Removed trusted peer');
    expect(screen.getByText('No trusted devices paired yet.')).toBeTruthy();
    expect(sounds()).toContain('drop_001.ogg');
  });

  it('shows the fingerprints to compare before pairing, and a discovered name whose key changed', async () => {
    bridge.answer('net_get_discovered_peers', () => [
      { instance_name: 'Laptop', ip: '10.0.0.7', port: 14200, public_key: KEY, fingerprint: '9f86 d081 884c 7d65', key_changed: false },
      { instance_name: 'Laptop', ip: '10.0.0.66', port: 14200, public_key: OTHER, fingerprint: '2c26 b46b 68ff c68f', key_changed: true },
    ]);
    renderSection(LanSyncSection);
    await settle();
    expect(screen.getByTestId('lan-own-fingerprint').textContent).toBe('Fingerprint: 9f86 d081 884c 7d65');

    fireEvent.change(keyField(), { target: { value: OTHER } });
    await settle();
    expect(screen.getByTestId('lan-peer-fingerprint').textContent).toContain('Fingerprint: 2c26 b46b 68ff c68f');
    fireEvent.change(keyField(), { target: { value: `${OTHER} ` } });
    await settle();
    expect(screen.getByTestId('lan-peer-fingerprint').textContent).toBe(
      'This is not a device key: syncs from it will never be accepted.',
    );

    expect(screen.getAllByText('Laptop')).toHaveLength(2);
    expect(screen.getByText('10.0.0.66:14200 · 2c26 b46b 68ff c68f')).toBeTruthy();
    expect(screen.getByRole('status').textContent).toContain('Key changed');
    expect(screen.getAllByText('Available')).toHaveLength(1);
  });

  it('shows a failed pairing with its label and a firewall error as a warning', async () => {
    bridge.answer('net_add_trusted_peer', () => Promise.reject('Database not initialized'));
    renderSection(LanSyncSection);
    await settle();
    fireEvent.change(aliasField(), { target: { value: 'Desk' } });
    fireEvent.change(keyField(), { target: { value: 'k' } });
    fireEvent.click(pairButton());
    await settle();
    expect(toastText()).toBe('Failed to pair device: Database not initialized');
    expect(toastKind()).toBe('error');

    await act(async () => bridge.deliver('tavrelo:firewall-error', 'Address already in use (os error 98)'));
    expect(screen.getByRole('alert').textContent).toContain('Error: Address already in use (os error 98)');
    expect(screen.getByRole('alert').textContent).toContain('Windows Firewall Blocking Sync');
  });
});
