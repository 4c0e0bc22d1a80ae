import type { ReactNode } from 'react';

interface SectionProps {
  title: ReactNode;
  kicker?: ReactNode;
  aside?: ReactNode;
  children: ReactNode;
  className?: string;
}

// A titled block of a tab, with an optional small line above the title and a side note.
export function Section({ title, kicker, aside, children, className = '' }: SectionProps) {
  return (
    <section className={`stats-section ${className}`.trim()}>
      <header className="stats-section-header">
        <div>
          {kicker && <div className="stats-section-kicker">{kicker}</div>}
          <h2 className="stats-section-title">{title}</h2>
        </div>
        {aside && <div className="stats-section-aside">{aside}</div>}
      </header>
      {children}
    </section>
  );
}
