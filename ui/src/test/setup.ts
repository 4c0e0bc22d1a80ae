import { cleanup, configure } from '@testing-library/react';
import { afterEach } from 'vitest';

// `make test` runs these beside the C++ and browser suites, niced below them: on a loaded machine an
// element can take far longer than the library's one-second default to appear (a lazily loaded page
// is transformed on first use) without anything being wrong. No test waits for a time-out.
configure({ asyncUtilTimeout: 45_000 });

afterEach(() => {
  // Files of plain logic run without a page (`@vitest-environment node`): nothing to clean.
  if (typeof document === 'undefined') return;
  cleanup();
  window.localStorage.clear();
  window.sessionStorage.clear();
  document.head.querySelectorAll('meta[name^="tavrelo-"]').forEach((element) => element.remove());
});
