// Build of the interface that the desktop program packs into itself. Flat
// output (no assets/ folder) because the back end serves files by their
// bare paths.
import { defineConfig } from "vitest/config";
import react from "@vitejs/plugin-react";

export default defineConfig({
  plugins: [react()],
  base: "/",
  build: {
    outDir: "dist",
    assetsDir: "",
    emptyOutDir: true,
    assetsInlineLimit: 0,
  },
  test: {
    environment: "jsdom",
    include: ["src/**/*.test.ts", "src/**/*.test.tsx"],
    // Rendering whole screens in jsdom is slow on a busy machine; the limit
    // only has to catch a test that hangs.
    testTimeout: 30000,
  },
});
