import type { ReactNode } from 'react';

interface CircularGaugeProps {
  size: number;
  percent: number;
  children?: ReactNode;
  color?: string;
  label?: string;
}

// A ring filled clockwise to `percent`, with its content in the centre.
export function CircularGauge({ size, percent, children, color = 'var(--accent-primary)', label }: CircularGaugeProps) {
  const stroke = Math.max(4, Math.round(size / 12));
  const radius = (size - stroke) / 2;
  const circumference = 2 * Math.PI * radius;
  const filled = Math.min(100, Math.max(0, percent));
  return (
    <div className="stats-gauge" style={{ width: size, height: size }} role="img" aria-label={label} data-percent={Math.round(filled)}>
      <svg width={size} height={size} viewBox={`0 0 ${size} ${size}`} aria-hidden="true">
        <circle cx={size / 2} cy={size / 2} r={radius} fill="none" stroke="var(--border-subtle)" strokeWidth={stroke} />
        <circle
          cx={size / 2}
          cy={size / 2}
          r={radius}
          fill="none"
          stroke={color}
          strokeWidth={stroke}
          strokeLinecap="round"
          strokeDasharray={`${(filled / 100) * circumference} ${circumference}`}
          transform={`rotate(-90 ${size / 2} ${size / 2})`}
        />
      </svg>
      <div className="stats-gauge-centre">{children}</div>
    </div>
  );
}
