import { describe, expect, it } from 'vitest';
import { applyDeferredStyleSheets, DEFERRED_MEDIA_ATTRIBUTE } from './deferredStyleSheets';

function documentWith(html: string): Document {
  const doc = document.implementation.createHTMLDocument('boot');
  doc.head.innerHTML = html;
  return doc;
}

describe('applyDeferredStyleSheets', () => {
  it('switches a deferred sheet to its media once it has loaded, and leaves other sheets alone', () => {
    const doc = documentWith(
      `<link rel="stylesheet" href="https://fonts.example/css2" media="print" ${DEFERRED_MEDIA_ATTRIBUTE}="all">` +
        '<link rel="stylesheet" href="/assets/index.css">' +
        '<link rel="preconnect" href="https://fonts.example" media="print" data-tavrelo-media="all">',
    );
    applyDeferredStyleSheets(doc);
    const [fonts, own, preconnect] = Array.from(doc.querySelectorAll('link')) as [
      HTMLLinkElement,
      HTMLLinkElement,
      HTMLLinkElement,
    ];
    expect(fonts.media).toBe('print');

    fonts.dispatchEvent(new Event('load'));
    expect(fonts.media).toBe('all');
    expect(own.hasAttribute('media')).toBe(false);
    expect(preconnect.media).toBe('print');
  });

  it('leaves a sheet that failed to load on print', () => {
    const doc = documentWith(`<link rel="stylesheet" href="https://x/css" media="print" ${DEFERRED_MEDIA_ATTRIBUTE}="all">`);
    applyDeferredStyleSheets(doc);
    const link = doc.querySelector('link')!;
    link.dispatchEvent(new Event('error'));
    expect(link.media).toBe('print');
  });

  it('switches at once when the sheet arrived before the entry module ran', () => {
    const doc = documentWith(`<link rel="stylesheet" href="https://x/css" media="print" ${DEFERRED_MEDIA_ATTRIBUTE}="screen">`);
    const link = doc.querySelector('link')!;
    Object.defineProperty(link, 'sheet', { value: {} as CSSStyleSheet });
    applyDeferredStyleSheets(doc);
    expect(link.media).toBe('screen');
  });
});
