import { useCallback } from 'react';
import { invoke } from '../../../../bridge';
import { useToast } from '../../../../services/toast';
import { reportError } from '../../../../utils/apiError';
import type { SectionProps, SettingsValues } from '../../types';

export type StorePreference = (key: string, value: string, patch: Partial<SettingsValues>, settingName: string) => Promise<boolean>;

// A control the tab stores at every change: the page shows the change at once and keeps it when
// the write fails (typed text survives), and the failure is toasted under the setting's name.
export function useStoredPreference(update: SectionProps['update']): StorePreference {
  const { showToast } = useToast();
  return useCallback(
    async (key, value, patch, settingName) => {
      update(patch);
      try {
        await invoke('set_preference', { key, value });
        return true;
      } catch (error) {
        reportError(error, showToast, `Failed to save ${settingName}`);
        return false;
      }
    },
    [update, showToast],
  );
}
