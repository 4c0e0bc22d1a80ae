import { createRoot } from 'react-dom/client';
import { windowLabel } from '../bridge';
import { initTheme } from '../services/theme';
import { applyOverlayTreatment } from './overlay';
import { isOverlayWindow, viewForLabel } from './routes';
import { Shell } from './Shell';

export function bootPage(): void {
  initTheme();
  const label = windowLabel();
  if (isOverlayWindow(label, window.location.search)) applyOverlayTreatment();
  const container = document.getElementById('root');
  if (!container) return;
  createRoot(container).render(<Shell view={viewForLabel(label)} />);
}
