import { cleanup } from '@testing-library/react';
import { afterEach } from 'vitest';

afterEach(() => {
  cleanup();
  window.localStorage.clear();
  window.sessionStorage.clear();
  document.head.querySelectorAll('meta[name^="tavrelo-"]').forEach((element) => element.remove());
});
