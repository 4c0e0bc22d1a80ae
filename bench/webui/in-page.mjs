// Measurements that run inside a page with page.evaluate (they close over nothing).

// Resolves with the time from the next key press to the frame after the first change below the
// element `selector` finds.
export function keyToChange(selector) {
  const watched = document.querySelector(selector);
  return new Promise((resolve) => {
    document.addEventListener(
      'keydown',
      () => {
        performance.mark('key-pressed');
        new MutationObserver((_, observer) => {
          observer.disconnect();
          requestAnimationFrame(() => resolve(performance.measure('key-to-change', 'key-pressed').duration));
        }).observe(watched, { childList: true, subtree: true, characterData: true });
      },
      { once: true },
    );
  });
}

// Resolves with the time from a click on the first element `click` finds whose text holds `text`
// (any, without one) to the frame after an element `shown` finds is in the page.
export function clickToShown({ click, text, shown }) {
  const target = [...document.querySelectorAll(click)].find((element) => !text || element.textContent.includes(text));
  return new Promise((resolve) => {
    const start = performance.now();
    new MutationObserver((_, observer) => {
      if (!document.querySelector(shown)) return;
      observer.disconnect();
      requestAnimationFrame(() => resolve(performance.now() - start));
    }).observe(document.body, { childList: true, subtree: true });
    target.click();
  });
}
