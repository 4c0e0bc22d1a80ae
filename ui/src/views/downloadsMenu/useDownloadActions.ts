import { useMemo } from 'react';
import { getCurrentWindow, invoke } from '../../bridge';
import { playSound } from '../../services/sound';
import type { ShowToast } from '../../services/toast';

const CONFIRM_SOUND = 'confirmation_001.ogg';

export interface DownloadActions {
  insert: (path: string) => Promise<void>;
  copyFile: (path: string) => Promise<void>;
  copyPath: (path: string) => Promise<void>;
  openLocation: (path: string) => Promise<void>;
}

// What the menu does with a file. Insertion hides the window in the program; the others hide it
// here once they succeeded. A failure shows its text in an error toast and leaves the window open.
export function useDownloadActions(showToast: ShowToast): DownloadActions {
  return useMemo(() => {
    const hide = () => getCurrentWindow().hide();
    const attempt = async (steps: () => Promise<void>) => {
      try {
        await steps();
      } catch (error) {
        console.error('Action failed', error);
        showToast(error, 'error');
      }
    };
    const copyCommand = (path: string) => invoke('copy_downloaded_path', { absolutePath: path });

    return {
      insert: (path) =>
        attempt(async () => {
          playSound(CONFIRM_SOUND);
          await invoke('insert_downloaded_file', { absolutePath: path });
        }),
      copyFile: (path) =>
        attempt(async () => {
          playSound(CONFIRM_SOUND);
          await copyCommand(path);
          await hide();
        }),
      copyPath: (path) =>
        attempt(async () => {
          playSound(CONFIRM_SOUND);
          await copyCommand(path);
          await hide();
        }),
      openLocation: (path) =>
        attempt(async () => {
          await invoke('open_downloaded_location', { absolutePath: path });
          await hide();
        }),
    };
  }, [showToast]);
}
