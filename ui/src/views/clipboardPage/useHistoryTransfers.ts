import { useCallback } from 'react';
import { dialog, invoke } from '../../bridge';
import { playSound } from '../../services/sound';
import type { ShowToast } from '../../services/toast';
import { reportError } from '../../utils/apiError';
import { CLEAR_QUESTION, CLEARED, EXPORT_CANCELLED, exportedText } from './pageTexts';

const EXPORT_FILTERS = [{ name: 'Text', extensions: ['txt'] }];

// The whole history out to a text file (the program asks its privacy question first), or gone.
export function useHistoryTransfers(showToast: ShowToast) {
  const exportHistory = useCallback(async () => {
    try {
      const path = await dialog.save({
        title: 'Export Clipboard History',
        defaultPath: 'clipboard_history.txt',
        filters: EXPORT_FILTERS,
      });
      if (path === null) return;
      const count = await invoke<number>('export_clipboard_history_cmd', { path });
      playSound('confirmation_001.ogg');
      showToast(exportedText(count), 'success');
    } catch (error) {
      // Declining the privacy warning is the user's choice, not a failure.
      if (error === EXPORT_CANCELLED) return;
      reportError(error, showToast, 'Export failed');
    }
  }, [showToast]);

  const clearHistory = useCallback(async () => {
    try {
      if (!(await dialog.confirm(CLEAR_QUESTION, { title: 'Clear Clipboard History', kind: 'warning' }))) return;
      await invoke('clear_clipboard_history');
      playSound('drop_001.ogg');
      showToast(CLEARED, 'success');
    } catch (error) {
      reportError(error, showToast, 'Failed to clear clipboard history');
    }
  }, [showToast]);

  return { exportHistory, clearHistory };
}
