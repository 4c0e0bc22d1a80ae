import { useState } from 'react';
import { dialog, invoke } from '../../../bridge';
import { Button } from '../../../components/Button';
import { useToast } from '../../../services/toast';
import { reportError } from '../../../utils/apiError';
import { SettingsRow } from '../controls/SettingsRow';
import { RETENTION_PERIODS } from './speechSettings';
import { SpeechSelectRow, SpeechSwitchRow, type SpeechRowsProps } from './SpeechRowControls';
import type { SpeechTextKey } from './speechTexts';

type Action = 'purge' | 'delete' | 'open';

// How long speech history and recordings are kept, the purges on demand, the recordings folder,
// and learning from corrections. The period and learning are stored through their own commands.
export function SpeechRetentionRows(props: SpeechRowsProps) {
  const { text, settings } = props;
  const { showToast } = useToast();
  const [running, setRunning] = useState<Action | null>(null);

  const run = async (action: Action, failure: SpeechTextKey, work: () => Promise<string | null>) => {
    setRunning(action);
    try {
      const done = await work();
      if (done) showToast(done, 'success');
    } catch (error) {
      reportError(error, showToast, text(failure));
    } finally {
      setRunning(null);
    }
  };

  const purgeNow = () =>
    run('purge', 'purgeFailed', async () => {
      const [history, recordings] = await invoke<[number, number]>('speech_purge_retention', {
        retentionPeriod: settings.retention_period,
      });
      return text('purged', history, recordings);
    });

  const deleteRecordings = () =>
    run('delete', 'deleteRecordingsFailed', async () => {
      if (!(await dialog.confirm(text('confirmDeleteRecordings'), { title: text('deleteRecordings'), kind: 'warning' })))
        return null;
      return text('recordingsDeleted', await invoke<number>('speech_purge_all_recordings'));
    });

  const openFolder = () =>
    run('open', 'openFolderFailed', async () => {
      await invoke('speech_reveal_recordings_dir');
      return null;
    });

  return (
    <>
      <SpeechSelectRow
        {...props}
        field="retention_period"
        label="retention"
        hint="retentionHint"
        options={RETENTION_PERIODS}
        store={(period) => invoke('speech_set_retention_period', { period })}
      />
      <SettingsRow label={text('speechData')}>
        <div className="speech-retention-actions">
          <Button variant="secondary" size="sm" onClick={purgeNow} disabled={running !== null} data-testid="speech-purge-now">
            {text('purgeNow')}
          </Button>
          <Button
            variant="secondary"
            size="sm"
            onClick={deleteRecordings}
            disabled={running !== null}
            data-testid="speech-delete-recordings"
          >
            {text('deleteRecordings')}
          </Button>
          <Button variant="secondary" size="sm" onClick={openFolder} disabled={running !== null} data-testid="speech-open-folder">
            {text('openFolder')}
          </Button>
        </div>
      </SettingsRow>
      <SpeechSwitchRow
        {...props}
        field="personalization_enabled"
        label="learning"
        hint="learningHint"
        store={(enabled) => invoke('speech_set_personalization_enabled', { enabled })}
      />
    </>
  );
}
