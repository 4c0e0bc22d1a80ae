import type { ReactNode } from 'react';

// One of the editor's form fields: the label wraps its control, so a click on it focuses the control.
export function LabelledField({ label, children }: { label: string; children: ReactNode }) {
  return (
    <label className="form-group">
      <span className="input-label">{label}</span>
      {children}
    </label>
  );
}
