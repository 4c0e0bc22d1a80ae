import type { ReactNode } from 'react';

interface StatCardProps {
  label: string;
  value: ReactNode;
  icon?: ReactNode;
  subtitle?: ReactNode;
  size?: 'normal' | 'large';
}

// One figure with its label: the building block of every tab.
export function StatCard({ label, value, icon, subtitle, size = 'normal' }: StatCardProps) {
  return (
    <div className={`stats-card${size === 'large' ? ' stats-card-large' : ''}`}>
      <div className="stats-card-label">
        {icon && <span className="stats-card-icon">{icon}</span>}
        {label}
      </div>
      <div className="stats-card-value">{value}</div>
      {subtitle !== undefined && subtitle !== null && <div className="stats-card-subtitle">{subtitle}</div>}
    </div>
  );
}

export function CardGrid({ children, columns = 3 }: { children: ReactNode; columns?: number }) {
  return (
    <div className="stats-card-grid" style={{ gridTemplateColumns: `repeat(${columns}, minmax(0, 1fr))` }}>
      {children}
    </div>
  );
}
