import { useCallback, useEffect, useRef, useState } from 'react';
import { invoke } from '../../bridge';
import type { Translator } from '../../i18n';
import { playSound } from '../../services/sound';
import { useToast } from '../../services/toast';

const COPIED_MS = 1500;

// What a card's buttons do; every failure shows the command's text as an error toast.
export function useAccountActions(t: Translator) {
  const { showToast } = useToast();
  const [copied, setCopied] = useState<string | null>(null);
  const copiedTimer = useRef<ReturnType<typeof setTimeout> | null>(null);
  useEffect(() => () => {
    if (copiedTimer.current) clearTimeout(copiedTimer.current);
  }, []);

  const run = useCallback(
    async (action: () => Promise<void>) => {
      try {
        await action();
      } catch (error) {
        showToast(error, 'error');
      }
    },
    [showToast],
  );

  const autofill = (uuid: string) =>
    run(async () => {
      await invoke('vault_autofill', { uuid, autoSubmit: false });
      playSound('pluck_001.ogg');
      showToast('Autofill initiated', 'success');
    });

  const copyPassword = (uuid: string) =>
    run(async () => {
      await invoke('vault_copy_password', { uuid });
      playSound('pluck_001.ogg');
      showToast('Password copied! (auto-clears in 30s)', 'success');
    });

  const copyCode = (uuid: string) =>
    run(async () => {
      // The program counts the use only once the code is on the clipboard.
      await invoke('mfa_copy_code', { uuid });
      playSound('pluck_001.ogg');
      showToast(t('mfaCopied'), 'success');
      setCopied(uuid);
      if (copiedTimer.current) clearTimeout(copiedTimer.current);
      copiedTimer.current = setTimeout(() => setCopied(null), COPIED_MS);
    });

  return { copied, autofill, copyPassword, copyCode };
}
