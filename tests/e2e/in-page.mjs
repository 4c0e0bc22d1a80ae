// Functions run inside a page with page.evaluate (they close over nothing). They use the wire
// form of ui/src/bridge: the window token from the boot document's meta tag, commands as
// POST /ipc/<command>, events on the window's event stream.

// A command call as the bridge makes it; resolves with the status and the decoded answer.
export async function callCommand([command, args]) {
  const token = document.querySelector('meta[name="tavrelo-window-token"]')?.content ?? '';
  const response = await fetch(`/ipc/${encodeURIComponent(command)}`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json', 'X-Tavrelo-Window': token },
    body: JSON.stringify(args ?? {}),
  });
  const text = await response.text();
  return { status: response.status, answer: text === '' ? null : JSON.parse(text) };
}

// Opens a second event stream of this window and keeps every event in window.__received;
// resolves once the stream is connected.
export function recordEvents() {
  const token = document.querySelector('meta[name="tavrelo-window-token"]')?.content ?? '';
  window.__received = [];
  return new Promise((resolve, reject) => {
    const source = new EventSource(`/ipc/events?wt=${encodeURIComponent(token)}`);
    source.onmessage = (message) => window.__received.push(JSON.parse(message.data));
    source.onopen = () => resolve();
    source.onerror = () => reject(new Error('the event stream was refused'));
  });
}

export function receivedEvents(names) {
  return window.__received.filter((event) => names.includes(event.event));
}

// Every toast text the page shows, kept in window.__toasts (run as an init script): one toast
// replaces another before a test may look.
export function recordToasts() {
  window.__toasts = [];
  new MutationObserver(() => {
    for (const toast of document.querySelectorAll('.toast')) {
      if (window.__toasts.at(-1) !== toast.textContent) window.__toasts.push(toast.textContent);
    }
  }).observe(document, { childList: true, subtree: true, characterData: true });
}
