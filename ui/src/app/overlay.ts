// The transparent background of a pop-up window: the boot document's inline script did the
// same before the first paint from the address alone; this repeats it with the label known.
export function applyOverlayTreatment(): void {
  const root = document.documentElement;
  root.classList.add('is-overlay');
  root.style.background = 'transparent';
  document.body.style.background = 'transparent';
  const container = document.getElementById('root');
  if (container) {
    container.style.background = 'transparent';
    container.style.backgroundColor = 'transparent';
  }
}
