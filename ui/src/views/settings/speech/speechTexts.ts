import { fillPlaceholders, type Language } from '../../../i18n';
import type { TextPairs } from '../../../i18n/textPairs';

// Texts of the speech rows of the Audio section.
const speechTexts = {
  voiceHeading: ['🎙️ Voice & Dictation', '🎙️ Suara & Dikte'],
  loading: ['Loading speech settings…', 'Memuat pengaturan suara…'],
  loadFailed: ['Speech settings could not be read: {0}', 'Pengaturan suara tidak dapat dibaca: {0}'],
  triggerMode: ['Trigger Mode', 'Mode Pemicu'],
  triggerModeHint: [
    'How the voice shortcuts start and stop a recording',
    'Cara pintasan suara memulai dan menghentikan rekaman',
  ],
  shortcutDictate: ['Dictation Shortcut', 'Pintasan Dikte'],
  shortcutTranslate: ['Voice Translation Shortcut', 'Pintasan Terjemahan Suara'],
  shortcutAskAnything: ['Ask Anything Shortcut', 'Pintasan Tanya Apa Saja'],
  shortcutReadAloud: ['Read Aloud Shortcut', 'Pintasan Bacakan'],
  recognitionLanguage: ['Recognition Language', 'Bahasa Pengenalan'],
  translationTarget: ['Translate Into', 'Terjemahkan Ke'],
  transcriptionMode: ['Refinement Mode', 'Mode Penyempurnaan'],
  transcriptionModeHint: [
    'Smart polishes the transcript with the local model; verbatim keeps every word',
    'Cerdas merapikan transkrip dengan model lokal; verbatim mempertahankan setiap kata',
  ],
  refinementTone: ['Refinement Tone', 'Nada Penyempurnaan'],
  streamingRefinement: ['Stream Refinement', 'Alirkan Penyempurnaan'],
  streamingRefinementHint: [
    'Shows the refined text while the model writes it',
    'Menampilkan teks yang disempurnakan saat model menulisnya',
  ],
  visualContext: ['Visual Context', 'Konteks Visual'],
  visualContextHint: [
    'Sends a picture of the target window along with the refinement',
    'Mengirim gambar jendela tujuan bersama penyempurnaan',
  ],
  soundPack: ['Interaction Sound Pack', 'Paket Suara Interaksi'],
  interactionSounds: ['Interaction Sounds', 'Suara Interaksi'],
  interactionSoundsHint: [
    'Short tones when a recording starts, stops and finishes',
    'Nada singkat saat rekaman dimulai, berhenti dan selesai',
  ],
  smartRam: ['Smart RAM', 'RAM Cerdas'],
  smartRamHint: [
    'Unloads the refinement model when it has been idle and memory is short',
    'Melepas model penyempurnaan saat menganggur dan memori menipis',
  ],
  idleTimeout: ['Unload After Idle', 'Lepas Setelah Menganggur'],
  ramThreshold: ['Memory Threshold', 'Ambang Memori'],
  ramThresholdHint: ['Used memory above which memory counts as short', 'Memori terpakai di atas batas ini dianggap menipis'],
  micGain: ['Microphone Gain', 'Penguatan Mikrofon'],
  autoGainControl: ['Automatic Gain Control', 'Kontrol Penguatan Otomatis'],
  noiseSuppression: ['Noise Suppression', 'Peredam Bising'],
  echoCancellation: ['Echo Cancellation', 'Peredam Gema'],
  readAloudChunk: ['Read Aloud Words at Once', 'Kata Sekaligus Saat Membacakan'],
  readAloudSpeed: ['Read Aloud Speed', 'Kecepatan Membacakan'],
  readAloudVoice: ['Read Aloud Voice', 'Suara Pembacaan'],
  readAloudLanguage: ['Read Aloud Language', 'Bahasa Pembacaan'],
  wordsPerMinute: ['{0} WPM', '{0} KPM'],
  retention: ['Keep Speech History', 'Simpan Riwayat Suara'],
  retentionHint: [
    'Unsaved voice history and recordings older than this are deleted',
    'Riwayat suara yang tidak disimpan dan rekaman yang lebih lama dihapus',
  ],
  speechData: ['Speech Data', 'Data Suara'],
  purgeNow: ['🧹 Purge Now', '🧹 Bersihkan Sekarang'],
  purged: ['Deleted {0} history entries and {1} recordings', 'Menghapus {0} entri riwayat dan {1} rekaman'],
  deleteRecordings: ['🗑️ Delete Recordings', '🗑️ Hapus Rekaman'],
  confirmDeleteRecordings: [
    'Delete every kept voice recording now?',
    'Hapus semua rekaman suara yang tersimpan sekarang?',
  ],
  recordingsDeleted: ['Deleted {0} recordings', 'Menghapus {0} rekaman'],
  openFolder: ['📂 Open Folder', '📂 Buka Folder'],
  purgeFailed: ['Failed to purge speech history', 'Gagal membersihkan riwayat suara'],
  deleteRecordingsFailed: ['Failed to delete recordings', 'Gagal menghapus rekaman'],
  openFolderFailed: ['Failed to open the recordings folder', 'Gagal membuka folder rekaman'],
  saveFailed: ['Failed to save {0}', 'Gagal menyimpan {0}'],
  learning: ['Learn From Corrections', 'Belajar Dari Koreksi'],
  learningHint: [
    'Adds words you correct after dictating to your personal dictionary',
    'Menambahkan kata yang Anda koreksi setelah dikte ke kamus pribadi',
  ],
} satisfies TextPairs;

export type SpeechTextKey = keyof typeof speechTexts;
export type SpeechText = (key: SpeechTextKey, ...args: unknown[]) => string;

export function speechText(language: Language): SpeechText {
  const column = language === 'id' ? 1 : 0;
  return (key, ...args) => fillPlaceholders(speechTexts[key][column], args);
}
