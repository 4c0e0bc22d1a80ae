import type { TextPairs } from '../textPairs';

// Main window frame and the update check.
export const frameTexts = {
  snippets: ["Snippets", "Snippet"],
  chat: ["AI Chat", "Obrolan AI"],
  search: ["Smart Search", "Pencarian Omni"],
  settings: ["Settings", "Pengaturan"],
  statistics: ["Statistics", "Statistik"],
  pomodoro: ["Pomodoro", "Pomodoro"],
  support: ["Support", "Dukungan"],
  journal: ["Journal", "Jurnal"],
  audio: ["Audio", "Audio"],
  mfa: ["Vault", "Vault"],
  connected: ["Connected", "Terhubung"],
  offline: ["Offline", "Luring"],
  ollama: ["Ollama", "Ollama"],
  loading: ["Loading...", "Memuat..."],
  applicationUpdates: ["Application Updates", "Pembaruan Aplikasi"],
  toastMagicMenuPermissionWarmup: [
    "Tavrelo is checking Windows permissions for Magic Menu. If Windows asks, choose Allow.",
    "Tavrelo sedang memeriksa izin Windows untuk Magic Menu. Jika Windows meminta izin, pilih Allow.",
  ],
  confirmUpdateAvailable: [
    "New version {0} is available. Install and restart?",
    "Versi baru {0} tersedia. Instal dan mulai ulang?",
  ],
  toastOllamaNotInstalled: [
    "⚠️ Ollama is not installed.\n1. Download from https://ollama.com/download\n2. Run `ollama pull nomic-embed-text`\nCheck Settings for more info.",
    "⚠️ Ollama belum terinstal.\n1. Unduh dari https://ollama.com/download\n2. Jalankan `ollama pull nomic-embed-text`\nBuka Pengaturan untuk info lebih lanjut.",
  ],
  references: ["References", "Referensi"],
  toastUpToDate: ["✅ You are already on the latest version", "✅ Anda sudah menggunakan versi terbaru"],
  toastUpdateFailed: ["Update Check Failed: {0}", "Pemeriksaan Pembaruan Gagal: {0}"],
} satisfies TextPairs;
