import type { Translator } from '../../../i18n';
import type { InspectedSelection } from '../types';

export interface VisualInspectPanelProps {
  // Mounted for as long as the editor is open; shown while `open`.
  open: boolean;
  initialUrl?: string;
  initialSelector?: string;
  t: Translator;
  onInsert: (selection: InspectedSelection) => void;
  onClose: () => void;
}

// Placeholder until the panel is built.
export function VisualInspectPanel({ open }: VisualInspectPanelProps) {
  return open ? <div className="visual-inspect-panel" role="dialog" /> : null;
}
