import { densityHours } from './trackerFigures';
import type { InputDensityPoint } from './trackerTypes';

const hourText = (hour: number) => `${String(hour).padStart(2, '0')}:00`;

// The day's input density by local hour; hours with deep work carry a mark.
export function DensityMatrix({ title, points }: { title: string; points: InputDensityPoint[] }) {
  const hours = densityHours(points);
  return (
    <div className="activity-card activity-density">
      <h3 className="activity-card-title">{title}</h3>
      {points.length === 0 ? (
        <p className="activity-empty">No input samples for this day.</p>
      ) : (
        <>
          <div className="activity-density-matrix" role="list">
            {hours.map((slot) => (
              <div
                key={slot.hour}
                role="listitem"
                className={`activity-density-cell activity-density-level-${slot.level}${slot.deepWorkSeconds > 0 ? ' activity-density-deep' : ''}`}
                title={`${hourText(slot.hour)}: ${slot.inputEvents} input events${slot.deepWorkSeconds > 0 ? `, ${Math.round(slot.deepWorkSeconds / 60)} min deep work` : ''}`}
                data-hour={slot.hour}
                data-level={slot.level}
              />
            ))}
          </div>
          <div className="activity-density-axis" aria-hidden="true">
            <span>00:00</span>
            <span>06:00</span>
            <span>12:00</span>
            <span>18:00</span>
            <span>23:00</span>
          </div>
          <p className="activity-muted activity-density-note">
            {points.length} samples · ◆ marks hours with deep work
          </p>
        </>
      )}
    </div>
  );
}
