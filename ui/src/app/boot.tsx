import { createRoot } from 'react-dom/client';
import { windowLabel } from '../bridge';
import { initTheme } from '../services/theme';
import { startMotionGate } from './motionGate';
import { applyOverlayTreatment } from './overlay';
import { isOverlayWindow, viewForLabel } from './routes';
import { Shell } from './Shell';
import { loadView, VIEW_PROPS } from './viewModules';

// The window stays empty until its view's module has arrived; rendering it only then (rather
// than suspending on a lazy component) spares React's reveal delay on the first paint.
export async function bootPage(): Promise<void> {
  initTheme();
  const label = windowLabel();
  const overlay = isOverlayWindow(label, window.location.search);
  if (overlay) applyOverlayTreatment();
  // Overlays that never take the focus still show what they show.
  startMotionGate({ followsFocus: !overlay });
  const container = document.getElementById('root');
  if (!container) return;
  const view = viewForLabel(label);
  const View = await loadView(view);
  createRoot(container).render(<Shell View={View} viewProps={VIEW_PROPS[view]} />);
}
