import { useCallback, useEffect, useRef, useState } from 'react';
import { invoke } from '../../bridge';
import { playSound } from '../../services/sound';
import type { VaultAccountSummary } from '../vault/vaultTypes';

const TICK_MS = 1500;

// What the menu does with a row. `report` shows a failure under its context.
export function useMenuActions(report: (error: unknown, context: string) => void, clearSearch: () => void) {
  const [copiedId, setCopiedId] = useState<string | null>(null);
  const tickTimer = useRef<ReturnType<typeof setTimeout> | null>(null);
  useEffect(() => () => {
    if (tickTimer.current) clearTimeout(tickTimer.current);
  }, []);
  const tick = useCallback((id: string) => {
    setCopiedId(id);
    if (tickTimer.current) clearTimeout(tickTimer.current);
    tickTimer.current = setTimeout(() => setCopiedId(null), TICK_MS);
  }, []);

  const autofill = useCallback(
    (row: VaultAccountSummary, autoSubmit = false) => {
      if (!row.is_healthy) return;
      clearSearch();
      playSound('confirmation_001.ogg');
      invoke('vault_autofill', { uuid: row.uuid, autoSubmit }).catch((error) =>
        report(error, 'Failed to autofill credentials'),
      );
    },
    [clearSearch, report],
  );

  const choose = useCallback(
    (row: VaultAccountSummary) => {
      if (!row.is_healthy) return;
      if (row.has_password) {
        autofill(row);
        return;
      }
      clearSearch();
      playSound('confirmation_001.ogg');
      invoke('insert_mfa_code', { uuid: row.uuid }).catch((error) => report(error, 'Failed to insert MFA code'));
    },
    [autofill, clearSearch, report],
  );

  const copyCode = useCallback(
    async (row: VaultAccountSummary) => {
      if (!row.is_healthy) return;
      try {
        await invoke('mfa_copy_code', { uuid: row.uuid });
        playSound('pluck_001.ogg');
        tick(row.uuid);
      } catch (error) {
        report(error, 'Failed to copy MFA code');
      }
    },
    [report, tick],
  );

  const copyPassword = useCallback(
    async (row: VaultAccountSummary) => {
      try {
        await invoke('vault_copy_password', { uuid: row.uuid });
        playSound('pluck_001.ogg');
        tick(`${row.uuid}-pass`);
      } catch (error) {
        report(error, 'Failed to copy Vault password');
      }
    },
    [report, tick],
  );

  return { copiedId, autofill, choose, copyCode, copyPassword };
}
