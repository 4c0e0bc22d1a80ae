import { useEffect, useState } from 'react';
import { dialog, invoke } from '../../../bridge';
import { Button } from '../../../components/Button';
import { playSound } from '../../../services/sound';
import { useToast } from '../../../services/toast';
import { SettingsRow } from '../controls/SettingsRow';
import { FolderOpenIcon, ResetIcon } from '../icons';
import type { SectionProps } from '../types';
import './sections.css';

export const DOWNLOADS_FOLDER_KEY = 'magic_menu_download_folder';
const AUTO_DETECT_PLACEHOLDER = 'Auto-detect system Downloads';

// The folder the downloads menu lists. It is stored at once, on its own (not by the Save batch),
// and the program then walks the folder and watches it; an empty text means the system's
// Downloads folder.
export default function DownloadsFolderSection({ t }: SectionProps) {
  const { showToast } = useToast();
  const [folder, setFolder] = useState('');

  useEffect(() => {
    let active = true;
    invoke<string | null>('get_preference', { key: DOWNLOADS_FOLDER_KEY }).then(
      (stored) => active && setFolder(typeof stored === 'string' ? stored : ''),
      (error: unknown) => console.error('Failed to read the downloads folder:', error),
    );
    return () => {
      active = false;
    };
  }, []);

  const save = async (value: string) => {
    try {
      await invoke('set_preference', { key: DOWNLOADS_FOLDER_KEY, value });
      await invoke('refresh_downloads_cache_from_settings');
      playSound('confirmation_001.ogg');
      showToast(t('downloadsFolderUpdated'), 'success');
    } catch (error) {
      console.error('Failed to save the downloads folder:', error);
      showToast(error, 'error');
    }
  };

  const browse = async () => {
    let picked: string | string[] | null;
    try {
      picked = await dialog.open({ directory: true, multiple: false, title: t('downloadsFolderPath') });
    } catch (error) {
      console.error('Folder picker error:', error);
      return;
    }
    if (typeof picked !== 'string') return;
    setFolder(picked);
    await save(picked);
  };

  const reset = () => {
    setFolder('');
    void save('');
  };

  return (
    <SettingsRow label={t('downloadsFolderPath')} hint={t('downloadsFolderHint')}>
      <div className="downloads-folder-controls">
        <input
          id="downloads-folder-input"
          className="input"
          type="text"
          style={{ width: 200 }}
          placeholder={AUTO_DETECT_PLACEHOLDER}
          value={folder}
          onChange={(event) => setFolder(event.target.value)}
          onBlur={(event) => void save(event.target.value)}
        />
        <Button variant="secondary" soundEffect="open_001.ogg" leftIcon={<FolderOpenIcon />} onClick={browse}>
          {t('browseFolder')}
        </Button>
        {folder !== '' && (
          <Button variant="ghost" iconOnly leftIcon={<ResetIcon />} title={t('resetDefault')} onClick={reset}>
            {null}
          </Button>
        )}
      </div>
    </SettingsRow>
  );
}
