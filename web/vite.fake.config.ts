// Builds the fake backend into one script that the browser suites put into the page.
import { defineConfig } from 'vite';

export default defineConfig({
  build: {
    outDir: 'dist-e2e',
    emptyOutDir: true,
    target: 'chrome102',
    minify: false,
    lib: {
      entry: 'src/ipc/fakePage.ts',
      formats: ['iife'],
      name: 'QuillmarFake',
      fileName: () => 'fakeBackend.js',
    },
    rollupOptions: {
      // Playwright runs an init script inside a function: the global is set on the window itself.
      output: { footer: 'window.QuillmarFake = QuillmarFake;' },
    },
  },
});
