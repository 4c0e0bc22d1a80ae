import react from '@vitejs/plugin-react';
import { defineConfig } from 'vitest/config';
import { woff2Only } from './vite-plugins/woff2-only.ts';

// In development the pages come from this server on port 1420; the command bridge and the
// event stream are forwarded to a running program given by TAVRELO_PAGE_SERVER
// (for example http://127.0.0.1:43127).
const pageServer = process.env.TAVRELO_PAGE_SERVER;

export default defineConfig({
  plugins: [react(), woff2Only()],
  server: {
    port: 1420,
    strictPort: true,
    proxy: pageServer ? { '/ipc': { target: pageServer, changeOrigin: true } } : undefined,
  },
  build: {
    outDir: 'dist',
    assetsDir: 'assets',
    // Files are embedded in the program; inlining them as data addresses would bypass that table.
    assetsInlineLimit: 0,
    chunkSizeWarningLimit: 800,
  },
  test: {
    environment: 'jsdom',
    include: ['src/**/*.test.{ts,tsx}'],
    setupFiles: ['src/test/setup.ts'],
    restoreMocks: true,
    // Worker threads start faster than child processes: a quarter less CPU for the whole run, which
    // matters on the two shared cores where these run niced beside the other suites.
    pool: 'threads',
    // The page tests share a loaded machine with the C++ and browser suites in `make test`, niced below
    // them: on two cores a render that takes a few seconds alone can take ten times that there, and is
    // slow, not wrong. Hooks render and import too.
    testTimeout: 120_000,
    hookTimeout: 60_000,
  },
});
