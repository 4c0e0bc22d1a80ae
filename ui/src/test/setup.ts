import { cleanup, configure } from '@testing-library/react';
import { afterEach } from 'vitest';

// `make test` runs these beside the C++ and browser suites: on a loaded machine an element can take
// longer than the library's one-second default to appear without anything being wrong.
configure({ asyncUtilTimeout: 5000 });

afterEach(() => {
  cleanup();
  window.localStorage.clear();
  window.sessionStorage.clear();
  document.head.querySelectorAll('meta[name^="tavrelo-"]').forEach((element) => element.remove());
});
