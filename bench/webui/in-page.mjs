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
