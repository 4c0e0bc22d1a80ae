import type { Plugin } from 'vite';

// The math library's style sheet lists each font face three times (woff2, woff, ttf). Every
// web view we serve reads woff2, so the older formats would only add unused files to the
// embedded pages.
const OLDER_FONT_SOURCE = /,\s*url\([^)]*\.(?:woff|ttf)\)\s*format\("(?:woff|truetype)"\)/g;

export function woff2Only(): Plugin {
  return {
    name: 'tavrelo-woff2-only',
    enforce: 'pre',
    transform(code, id) {
      if (!/katex(\.min)?\.css(\?|$)/.test(id)) return null;
      return { code: code.replace(OLDER_FONT_SOURCE, ''), map: null };
    },
  };
}
