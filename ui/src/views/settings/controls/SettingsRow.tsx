import type { ReactNode } from 'react';

// A label with its hint at the left, the control at the right.
export function SettingsRow({ label, hint, children }: { label: ReactNode; hint?: ReactNode; children: ReactNode }) {
  return (
    <div className="settings-row">
      <div className="settings-row-col-left">
        <div>{label}</div>
        {hint !== undefined && <div className="settings-row-hint">{hint}</div>}
      </div>
      <div className="settings-row-col-right">{children}</div>
    </div>
  );
}
