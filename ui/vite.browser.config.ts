// Pages that only the browser tests open; never part of the shipped build.
// Run from ui/: vite build --config vite.browser.config.ts --outDir <folder>
import { defineConfig } from "vite";
import react from "@vitejs/plugin-react";

const pages = decodeURIComponent(new URL("browser/", import.meta.url).pathname);

export default defineConfig({
  plugins: [react()],
  root: pages,
  base: "./",
  build: {
    emptyOutDir: true,
    rollupOptions: { input: { kit: pages + "kit.html" } },
  },
});
