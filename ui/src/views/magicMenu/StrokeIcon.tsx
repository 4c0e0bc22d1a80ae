import type { ReactNode } from 'react';

export interface StrokeIconProps {
  size?: number;
  filled?: boolean;
}

// A menu icon drawn in the text colour, outlined or filled.
export function StrokeIcon({ size = 14, filled = false, children }: StrokeIconProps & { children: ReactNode }) {
  return (
    <svg
      width={size}
      height={size}
      viewBox="0 0 24 24"
      fill={filled ? 'currentColor' : 'none'}
      stroke="currentColor"
      strokeWidth="2"
      strokeLinecap="round"
      strokeLinejoin="round"
      aria-hidden="true"
    >
      {children}
    </svg>
  );
}
