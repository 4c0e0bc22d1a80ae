import { useState } from 'react';
import { invoke } from '../../../../bridge';
import { Button } from '../../../../components/Button';
import { useToast } from '../../../../services/toast';
import { reportError } from '../../../../utils/apiError';
import { SettingsRow } from '../../controls/SettingsRow';
import { SwitchButton } from '../../controls/SwitchButton';
import type { SectionProps } from '../../types';
import { sectionText } from '../sectionTexts';
import { storeSwitchAtOnce } from '../storeAtOnce';
import type { CrashReportPreview } from './diagnosticRecords';
import { useMountedRead } from './useMountedRead';

// Consent to crash reports, and the report waiting to be sent with a button that sends it now.
export function CrashReportRows({ t, language }: Pick<SectionProps, 't' | 'language'>) {
  const { showToast } = useToast();
  const local = sectionText(language);
  const consent = useMountedRead<boolean>('get_crash_report_opt_in');
  const pending = useMountedRead<CrashReportPreview>('get_pending_crash_report');
  const [sending, setSending] = useState(false);

  const toggleConsent = () =>
    storeSwitchAtOnce({
      next: consent.value !== true,
      show: (state) => consent.setValue(state),
      store: (state) => invoke('set_crash_report_opt_in', { enabled: state }),
      errorContext: 'Failed to change crash reporting',
      showToast,
    });

  const sendNow = async () => {
    setSending(true);
    try {
      // The uploaded report's hash, or null when there was nothing new to send.
      const hash = await invoke<string | null>('upload_crash_report_now');
      showToast(local(hash ? 'crashReportSent' : 'crashReportSkipped'), hash ? 'success' : 'info');
      pending.reread();
    } catch (error) {
      reportError(error, showToast, 'Failed to send crash report');
    } finally {
      setSending(false);
    }
  };

  const report = pending.value;
  return (
    <>
      <SettingsRow label={local('crashReports')} hint={local('crashReportsHint')}>
        <SwitchButton
          on={consent.value === true}
          onText={`✅ ${t('enabled')}`}
          offText={`⚪ ${t('disabled')}`}
          sound="click_001.ogg"
          onToggle={toggleConsent}
          testId="switch-crash-reports"
        />
      </SettingsRow>
      <SettingsRow
        label={local('pendingCrashReport')}
        hint={
          report ? (
            <span className="crash-report-preview" data-testid="crash-report-preview">
              <span>{report.message}</span>
              <span className="crash-report-meta">
                {report.location} · v{report.app_version}
              </span>
            </span>
          ) : (
            local('noPendingCrashReport')
          )
        }
      >
        <Button variant="secondary" loading={sending} onClick={sendNow} data-testid="send-crash-report">
          📤 {local('sendReportNow')}
        </Button>
      </SettingsRow>
    </>
  );
}
