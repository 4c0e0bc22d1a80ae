import { afterEach, describe, expect, it } from 'vitest';
import { windowLabel, windowToken } from './identity';

describe('window identity', () => {
  afterEach(() => window.history.replaceState(null, '', '/'));

  it('reads the label and token the page server injected', () => {
    document.head.insertAdjacentHTML(
      'afterbegin',
      '<meta name="tavrelo-window" content="clipboard-menu"><meta name="tavrelo-window-token" content="t0k">',
    );
    window.history.replaceState(null, '', '/?window=other');
    expect([windowLabel(), windowToken()]).toEqual(['clipboard-menu', 't0k']);
  });

  it('falls back to the query parameter, then to the main window, without a token', () => {
    window.history.replaceState(null, '', '/?window=magic-menu');
    expect([windowLabel(), windowToken()]).toEqual(['magic-menu', null]);
    window.history.replaceState(null, '', '/index.html');
    expect(windowLabel()).toBe('main');
  });
});
