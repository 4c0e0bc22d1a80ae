import { useCallback, useState } from 'react';
import { invoke } from '../../bridge';
import type { VaultAccountSummary } from '../vault/vaultTypes';
import { mergeMatching } from './menuAccounts';

interface MagicMenuVaultState {
  is_enabled: boolean;
  require_pin: boolean;
  has_pin: boolean;
  is_unlocked: boolean;
  is_biometric_available: boolean;
  is_biometric_enabled: boolean;
}

interface BlurredItem {
  item_type: string;
  item_id: string;
}

export type MenuMode = 'list' | 'locked' | 'disabled';

// The menu's rows (accounts matching the window the user came from first), its gate and its blur.
export function useMfaMenuList(reportFailure: (error: unknown, context: string) => void) {
  const [accounts, setAccounts] = useState<VaultAccountSummary[]>([]);
  const [mode, setMode] = useState<MenuMode>('list');
  const [biometricUsable, setBiometricUsable] = useState(false);
  const [blurEnabled, setBlurEnabled] = useState(true);
  const [blurredIds, setBlurredIds] = useState<ReadonlySet<string>>(() => new Set());

  // Resolves with the mode shown, so that the caller can focus the right field.
  const reload = useCallback(async (): Promise<MenuMode> => {
    const state = await invoke<MagicMenuVaultState>('vault_magic_menu_get_state').catch(() => null);
    if (state) {
      setBiometricUsable(state.is_biometric_available && state.is_biometric_enabled);
      if (!state.is_enabled) {
        setAccounts([]);
        setMode('disabled');
        return 'disabled';
      }
      if (state.has_pin && !state.is_unlocked && state.require_pin) {
        setAccounts([]);
        setMode('locked');
        return 'locked';
      }
    }
    try {
      const all = await invoke<VaultAccountSummary[]>('mfa_get_accounts');
      const matching = await invoke<VaultAccountSummary[]>('vault_get_matching_accounts').catch(() => []);
      setMode('list');
      setAccounts(mergeMatching(all, matching ?? []));
      return 'list';
    } catch (error) {
      if (String(error).includes('Vault is locked')) {
        setAccounts([]);
        setMode('locked');
        return 'locked';
      }
      reportFailure(error, 'Failed to load MFA accounts');
      setMode('list');
      return 'list';
    }
  }, [reportFailure]);

  const reloadBlur = useCallback(async () => {
    const blurred = invoke<BlurredItem[] | null>('get_blurred_items', { itemType: 'mfa' }).catch(() =>
      invoke<BlurredItem[] | null>('get_blurred_items'),
    );
    try {
      const [items, enabled] = await Promise.all([blurred, invoke<boolean | null>('is_blur_enabled')]);
      setBlurredIds(new Set((items ?? []).filter((item) => item.item_type === 'mfa').map((item) => String(item.item_id))));
      setBlurEnabled(enabled ?? true);
    } catch (error) {
      console.error('Failed to load MFA blur state:', error);
    }
  }, []);

  const isBlurred = useCallback((uuid: string) => blurEnabled || blurredIds.has(uuid), [blurEnabled, blurredIds]);

  return { accounts, mode, setMode, biometricUsable, reload, reloadBlur, isBlurred };
}
