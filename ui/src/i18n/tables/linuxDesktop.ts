import type { TextPairs } from '../textPairs';

// The texts that name Windows or its parts, as a Linux desktop user knows those things. They
// replace the texts of the same keys when the program runs on a Linux desktop.
export const linuxDesktopTexts = {
  launchOnStartup: ["Launch at Log-in", "Jalankan saat Masuk"],
  launchOnStartupDesc: [
    "Automatically launch Tavrelo when you log in",
    "Jalankan Tavrelo secara otomatis saat Anda masuk",
  ],
  hardwareAccelerationDesc: [
    "Enables GPU-accelerated rendering of the web view. May improve scrolling performance but can cause issues with some GPU drivers.",
    "Mengaktifkan render tampilan web dengan akselerasi GPU. Dapat meningkatkan performa gulir tetapi dapat menyebabkan masalah dengan beberapa driver GPU.",
  ],
  systemMemory: ["System Memory & System Monitor", "Memori Sistem & Monitor Sistem"],
  openTaskManager: ["Open System Monitor", "Buka Monitor Sistem"],
  memoryTrimmingDesc: [
    "Reclaims unused memory of the web view and returns pages to the OS",
    "Memadatkan dan mengembalikan memori tampilan web yang tidak terpakai ke sistem operasi",
  ],
  showInExplorer: ["Show in Files", "Tampilkan di Berkas"],
  lanFirewallWarning: ["Firewall Blocking Sync", "Firewall Memblokir Sinkronisasi"],
  lanFirewallDesc: [
    "Ensure TCP ports 3030 to 3039 and UDP port 5353 (multicast DNS) are allowed through the firewall.",
    "Pastikan port TCP 3030 sampai 3039 dan port UDP 5353 (multicast DNS) diizinkan melalui firewall.",
  ],
  appWhitelistPlaceholder: ["e.g. gedit, code (comma-separated)", "mis. gedit, code (pisahkan dengan koma)"],
  appBlacklistPlaceholder: ["e.g. firefox, chromium (comma-separated)", "mis. firefox, chromium (pisahkan dengan koma)"],
} satisfies TextPairs;
