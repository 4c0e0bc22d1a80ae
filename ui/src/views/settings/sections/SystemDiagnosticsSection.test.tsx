import { act, fireEvent, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { SystemDiagnosticInfo } from './diagnostics/diagnosticRecords';
import { renderSection, toastKind, toastText } from '../test/renderSection';

vi.mock('../../../bridge', () => import('../../../test/bridgeDouble'));
vi.mock('../../../services/sound', () => ({ playSound: vi.fn() }));
const bridge = await import('../../../test/bridgeDouble');
const { default: SystemDiagnosticsSection } = await import('./SystemDiagnosticsSection');

const settle = () => act(async () => {});

const INFO: SystemDiagnosticInfo = {
  app_version: '0.6.761',
  os_info: 'windows',
  arch: 'x86_64',
  log_dir: 'C:\\Users\\u\\AppData\\Local\\Tavrelo\\logs',
  total_log_files: 3,
  total_log_bytes: 1536,
  available_log_files: ['crash.log', 'tavrelo.log', 'tavrelo.log.1'],
  db_size_bytes: 5 * 1024 * 1024,
  db_healthy: false,
  snippets_count: 42,
  clipboard_count: 7,
  embeddings_ready: true,
  ollama_status: 'Default (http://127.0.0.1:11434)',
};

function answerReads() {
  bridge.answer('get_crash_report_opt_in', () => true);
  bridge.answer('get_pending_crash_report', () => ({
    app_version: '0.6.761',
    timestamp: '2025-01-02T03:04:05Z',
    message: 'index out of bounds',
    location: 'store.rs:12:5',
  }));
  bridge.answer('get_system_diagnostic_info', () => INFO);
}

const snapshotText = () =>
  [...document.querySelectorAll('.diagnostics-snapshot-row')].map((row) => [
    row.querySelector('dt')?.textContent,
    row.querySelector('dd')?.textContent,
  ]);

beforeEach(() => bridge.resetBridgeDouble());
afterEach(() => vi.useRealTimers());

describe('SystemDiagnosticsSection with answers', () => {
  it('shows the consent, the pending report and the snapshot as rows', async () => {
    answerReads();
    renderSection(SystemDiagnosticsSection);
    await settle();
    expect(screen.getByTestId('switch-crash-reports').textContent).toBe('✅ Enabled');
    expect(screen.getByTestId('crash-report-preview').textContent).toBe('index out of boundsstore.rs:12:5 · v0.6.761');
    expect(snapshotText()).toEqual([
      ['Version', '0.6.761'],
      ['System', 'windows (x86_64)'],
      ['Logs folder', INFO.log_dir],
      ['Log files', '3 (1.5 KB)'],
      ['Database', '5 MB, integrity check failed'],
      ['Snippets', '42'],
      ['Clipboard entries', '7'],
      ['Search index', 'ready'],
      ['Model server', 'Default (http://127.0.0.1:11434)'],
    ]);
  });

  it('sends the pending report and reads the preview again', async () => {
    answerReads();
    bridge.answer('upload_crash_report_now', () => 'ab12cd34');
    renderSection(SystemDiagnosticsSection);
    await settle();
    bridge.answer('get_pending_crash_report', () => null);
    fireEvent.click(screen.getByTestId('send-crash-report'));
    await settle();
    expect(toastText()).toBe('Crash report sent');
    expect(screen.queryByTestId('crash-report-preview')).toBeNull();
    expect(screen.getByText('No crash report is waiting to be sent')).toBeTruthy();
  });

  it('sets the log level, and puts the former one back when refused', async () => {
    answerReads();
    bridge.answer('set_log_level', ({ level }) => {
      if (level === 'ALL') throw 'Invalid log level: ALL. Must be one of: ERROR, WARN, INFO, DEBUG, TRACE, ALL';
      return null;
    });
    renderSection(SystemDiagnosticsSection);
    const level = screen.getByTestId('select-log-level') as HTMLSelectElement;
    expect([...level.options].map((option) => option.value)).toEqual(['ERROR', 'WARN', 'INFO', 'DEBUG', 'TRACE', 'ALL']);
    expect(level.value).toBe('INFO');
    fireEvent.change(level, { target: { value: 'DEBUG' } });
    await settle();
    expect(toastText()).toBe('Log level set to DEBUG');
    fireEvent.change(level, { target: { value: 'ALL' } });
    await settle();
    expect(level.value).toBe('DEBUG');
    expect(toastKind()).toBe('error');
    expect(bridge.callsOf('set_log_level')).toEqual([{ level: 'DEBUG' }, { level: 'ALL' }]);
  });

  it('clears the logs with the count, and saves the bundle as a dated download', async () => {
    answerReads();
    bridge.answer('clear_system_logs', () => 4);
    bridge.answer('export_diagnostic_bundle', () => '{\n  "active_logs": []\n}');
    const created: Blob[] = [];
    const clicked: { name: string; href: string }[] = [];
    vi.spyOn(URL, 'createObjectURL').mockImplementation((blob) => {
      created.push(blob as Blob);
      return 'blob:bundle';
    });
    const revoke = vi.spyOn(URL, 'revokeObjectURL').mockImplementation(() => {});
    vi.spyOn(HTMLAnchorElement.prototype, 'click').mockImplementation(function (this: HTMLAnchorElement) {
      clicked.push({ name: this.download, href: this.getAttribute('href') ?? '' });
    });
    vi.useFakeTimers({ toFake: ['Date'] });
    vi.setSystemTime(new Date(2025, 2, 9, 23, 30));

    renderSection(SystemDiagnosticsSection);
    fireEvent.click(screen.getByTestId('clear-logs'));
    await settle();
    expect(toastText()).toBe('4 log files deleted');

    fireEvent.click(screen.getByTestId('export-diagnostics'));
    await settle();
    expect(clicked).toEqual([{ name: 'tavrelo-diagnostics-2025-03-09.json', href: 'blob:bundle' }]);
    expect(await created[0]?.text()).toBe('{\n  "active_logs": []\n}');
    expect(revoke).toHaveBeenCalledWith('blob:bundle');
    expect(toastText()).toBe('Diagnostic bundle saved');
    expect(document.querySelector('a[download]')).toBeNull();
  });
});

describe('SystemDiagnosticsSection without the commands', () => {
  it('leaves the rows empty when the reads fail', async () => {
    renderSection(SystemDiagnosticsSection);
    await settle();
    expect(snapshotText()).toEqual([]);
    expect(screen.getByTestId('switch-crash-reports').textContent).toBe('⚪ Disabled');
    expect(screen.getByText('No crash report is waiting to be sent')).toBeTruthy();
  });

  it.each([
    ['switch-crash-reports', 'Failed to change crash reporting', 'set_crash_report_opt_in'],
    ['send-crash-report', 'Failed to send crash report', 'upload_crash_report_now'],
    ['clear-logs', 'Failed to clear logs', 'clear_system_logs'],
    ['open-log-folder', 'Failed to open the logs folder', 'open_log_folder'],
    ['export-diagnostics', 'Failed to export diagnostic bundle', 'export_diagnostic_bundle'],
  ])('%s reports its failure', async (testId, context, command) => {
    renderSection(SystemDiagnosticsSection);
    await settle();
    fireEvent.click(screen.getByTestId(testId));
    await settle();
    expect(toastKind()).toBe('error');
    expect(toastText()).toBe(`${context}: Command ${command} is not available in this build`);
  });

  it('puts the consent switch back when storing it fails', async () => {
    renderSection(SystemDiagnosticsSection);
    await settle();
    fireEvent.click(screen.getByTestId('switch-crash-reports'));
    await settle();
    expect(screen.getByTestId('switch-crash-reports').textContent).toBe('⚪ Disabled');
  });
});
