import { checkForUpdate, dialog, downloadAndInstallUpdate, invoke, relaunch } from '../bridge';
import type { Translator } from '../i18n';
import type { ShowToast } from '../services/toast';

export type ManualUpdateResult = 'installed' | 'cancelled' | 'up-to-date' | 'error';

const errorText = (error: unknown) => (error instanceof Error ? error.message : String(error));

// The settings page's "check for updates".
export async function checkForUpdatesManually(t: Translator, showToast: ShowToast): Promise<ManualUpdateResult> {
  try {
    const update = await checkForUpdate();
    if (!update) {
      showToast(t('toastUpToDate'), 'success');
      return 'up-to-date';
    }
    if (!(await dialog.confirm(t('confirmUpdateAvailable', update.version)))) return 'cancelled';
    try {
      await invoke('prepare_update');
    } catch (error) {
      console.error('Failed to prepare update:', error);
    }
    await downloadAndInstallUpdate();
    await relaunch();
    return 'installed';
  } catch (error) {
    showToast(t('toastUpdateFailed', errorText(error)), 'error');
    return 'error';
  }
}
