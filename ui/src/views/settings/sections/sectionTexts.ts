import { fillPlaceholders, type Language } from '../../../i18n';
import type { TextPairs } from '../../../i18n/textPairs';

// Texts of the settings sections that have no entry in the shared translation table.
const sectionTexts = {
  aiCreatorMenu: ['AI Snippet Creator', 'Pembuat Snippet AI'],
  tasksMenu: ['Tasks Menu', 'Menu Tugas'],
  snippetRecommendations: ['Snippet Recommendations', 'Rekomendasi Snippet'],
  snippetRecommendationsHint: [
    'Suggests new snippets from text you copy again and again',
    'Menyarankan snippet baru dari teks yang sering Anda salin',
  ],
  retentionHint: [
    'Older clipboard entries are deleted automatically',
    'Entri papan klip yang lebih lama dihapus otomatis',
  ],
  autoUpdateHint: ['Looks for a new version when Tavrelo starts', 'Mencari versi baru saat Tavrelo dimulai'],
  rollbackHint: [
    'Installs the previous release and restarts Tavrelo',
    'Memasang rilis sebelumnya dan memulai ulang Tavrelo',
  ],
  confirmRollback: [
    'Install the previous version of Tavrelo and restart now?',
    'Pasang versi Tavrelo sebelumnya dan mulai ulang sekarang?',
  ],
  crashReports: ['Send Crash Reports', 'Kirim Laporan Kerusakan'],
  crashReportsHint: [
    'With your consent the newest crash report is sent once, without snippet or clipboard text',
    'Dengan izin Anda, laporan kerusakan terbaru dikirim sekali, tanpa teks snippet atau papan klip',
  ],
  pendingCrashReport: ['Pending Crash Report', 'Laporan Kerusakan Tertunda'],
  noPendingCrashReport: ['No crash report is waiting to be sent', 'Tidak ada laporan kerusakan yang menunggu dikirim'],
  sendReportNow: ['Send Now', 'Kirim Sekarang'],
  crashReportSent: ['Crash report sent', 'Laporan kerusakan terkirim'],
  crashReportSkipped: ['Nothing to send', 'Tidak ada yang dikirim'],
  logLevel: ['Log Level', 'Tingkat Log'],
  logLevelHint: ['How much detail the application log records', 'Seberapa rinci log aplikasi mencatat'],
  logLevelSet: ['Log level set to {0}', 'Tingkat log diatur ke {0}'],
  clearLogs: ['Clear Logs', 'Hapus Log'],
  clearLogsHint: ['Deletes the log files of the logs folder', 'Menghapus file log di folder log'],
  logsCleared: ['{0} log files deleted', '{0} file log dihapus'],
  openLogFolder: ['Open Logs Folder', 'Buka Folder Log'],
  openLogFolderHint: ['Shows the log files in the file browser', 'Menampilkan file log di penjelajah file'],
  diagnosticSnapshot: ['Diagnostic Snapshot', 'Ringkasan Diagnostik'],
  refresh: ['Refresh', 'Muat Ulang'],
  exportBundle: ['Export Diagnostic Bundle', 'Ekspor Paket Diagnostik'],
  exportBundleHint: [
    'Saves the snapshot and recent log entries as a file you can share',
    'Menyimpan ringkasan dan entri log terbaru sebagai file yang dapat dibagikan',
  ],
  bundleExported: ['Diagnostic bundle saved', 'Paket diagnostik disimpan'],
  diagAppVersion: ['Version', 'Versi'],
  diagSystem: ['System', 'Sistem'],
  diagLogFolder: ['Logs folder', 'Folder log'],
  diagLogFiles: ['Log files', 'File log'],
  diagDatabase: ['Database', 'Basis data'],
  diagDatabaseHealthy: ['healthy', 'sehat'],
  diagDatabaseDamaged: ['integrity check failed', 'pemeriksaan integritas gagal'],
  diagSnippets: ['Snippets', 'Snippet'],
  diagClipboard: ['Clipboard entries', 'Entri papan klip'],
  diagEmbeddings: ['Search index', 'Indeks pencarian'],
  diagEmbeddingsReady: ['ready', 'siap'],
  diagEmbeddingsNotReady: ['not ready', 'belum siap'],
  diagModelServer: ['Model server', 'Server model'],
} satisfies TextPairs;

export type SectionTextKey = keyof typeof sectionTexts;
export type SectionText = (key: SectionTextKey, ...args: unknown[]) => string;

export function sectionText(language: Language): SectionText {
  const column = language === 'id' ? 1 : 0;
  return (key, ...args) => fillPlaceholders(sectionTexts[key][column], args);
}
