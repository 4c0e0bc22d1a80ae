interface BarProps {
  percent: number;
  color?: string;
  title?: string;
}

// A horizontal bar filled to `percent` of its track.
export function Bar({ percent, color, title }: BarProps) {
  const width = Math.min(100, Math.max(0, percent));
  return (
    <div className="stats-bar" title={title}>
      <div className="stats-bar-fill" style={{ width: `${width}%`, background: color }} data-percent={Math.round(width)} />
    </div>
  );
}
