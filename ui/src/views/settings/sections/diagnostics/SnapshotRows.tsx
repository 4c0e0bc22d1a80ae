import { useState } from 'react';
import { invoke } from '../../../../bridge';
import { Button } from '../../../../components/Button';
import { useToast } from '../../../../services/toast';
import { reportError } from '../../../../utils/apiError';
import { SettingsRow } from '../../controls/SettingsRow';
import type { SectionProps } from '../../types';
import { sectionText } from '../sectionTexts';
import { snapshotRows, type SystemDiagnosticInfo } from './diagnosticRecords';
import { localDateStamp, saveTextAsDownload } from '../../../../utils/download';
import { useMountedRead } from './useMountedRead';

// The installation snapshot, and the bundle (snapshot plus recent log entries) saved as a file.
export function SnapshotRows({ language }: Pick<SectionProps, 'language'>) {
  const { showToast } = useToast();
  const local = sectionText(language);
  const snapshot = useMountedRead<SystemDiagnosticInfo>('get_system_diagnostic_info');
  const [exporting, setExporting] = useState(false);

  const exportBundle = async () => {
    setExporting(true);
    try {
      const bundle = await invoke<string>('export_diagnostic_bundle');
      saveTextAsDownload(bundle, `tavrelo-diagnostics-${localDateStamp(new Date())}.json`);
      showToast(local('bundleExported'), 'success');
    } catch (error) {
      reportError(error, showToast, 'Failed to export diagnostic bundle');
    } finally {
      setExporting(false);
    }
  };

  const rows = snapshot.value ? snapshotRows(snapshot.value, local) : [];
  return (
    <>
      <SettingsRow label={local('diagnosticSnapshot')}>
        <Button variant="secondary" onClick={snapshot.reread} data-testid="refresh-diagnostics">
          🔄 {local('refresh')}
        </Button>
      </SettingsRow>
      <dl className="diagnostics-snapshot" data-testid="diagnostics-snapshot">
        {rows.map((row) => (
          <div key={row.label} className="diagnostics-snapshot-row">
            <dt>{row.label}</dt>
            <dd>{row.value}</dd>
          </div>
        ))}
      </dl>
      <SettingsRow label={local('exportBundle')} hint={local('exportBundleHint')}>
        <Button variant="secondary" loading={exporting} onClick={exportBundle} data-testid="export-diagnostics">
          📦 {local('exportBundle')}
        </Button>
      </SettingsRow>
    </>
  );
}
