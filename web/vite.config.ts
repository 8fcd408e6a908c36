import { defineConfig } from 'vitest/config';
import vue from '@vitejs/plugin-vue';
import { bundledLicenses } from '../tools/licenses/vite_plugin.mjs';

export default defineConfig({
  plugins: [vue(), bundledLicenses()],
  // The shell serves the page at app://main/index.html, so assets resolve from the host root.
  base: '/',
  build: {
    outDir: 'dist',
    // Qt 6.4's WebEngine is Chromium 102.
    target: 'chrome102',
    // The dice package is one chunk of its own, loaded only when the dice are first prepared.
    chunkSizeWarningLimit: 600,
  },
  test: {
    environment: 'happy-dom',
    include: ['src/**/*.test.ts'],
  },
});
