import { useCallback, useEffect, useState } from 'react';
import { invoke } from '../../bridge';
import type { PersonalizationReport } from './speechTypes';

interface PersonalizationCardProps {
  // Changes when a session was recorded elsewhere on the page.
  refreshSignal: number;
  report: (error: unknown, context: string) => void;
}

// Adaptive learning: its switch, its score and how the recorded sessions spread over the
// application categories. The report is read again after each switch.
export function PersonalizationCard({ refreshSignal, report }: PersonalizationCardProps) {
  const [figures, setFigures] = useState<PersonalizationReport | null>(null);
  const [switching, setSwitching] = useState(false);

  const reload = useCallback(async () => {
    try {
      setFigures(await invoke<PersonalizationReport>('speech_get_personalization_report'));
    } catch (error) {
      report(error, 'Load personalization');
    }
  }, [report]);

  useEffect(() => {
    void reload();
  }, [reload, refreshSignal]);

  const toggle = async () => {
    if (!figures) return;
    setSwitching(true);
    try {
      await invoke('speech_set_personalization_enabled', { enabled: !figures.is_enabled });
    } catch (error) {
      report(error, 'Switch adaptive learning');
    }
    await reload();
    setSwitching(false);
  };

  return (
    <section className="card personalization-card" data-testid="speech-personalization">
      <div className="personalization-head">
        <h3 className="personalization-title">Adaptive learning</h3>
        <label className="toggle-switch">
          <input
            type="checkbox"
            aria-label="Adaptive learning"
            checked={figures?.is_enabled ?? false}
            disabled={!figures || switching}
            onChange={() => void toggle()}
          />
          <span className="toggle-slider" />
        </label>
      </div>
      {figures && (
        <>
          <div className="personalization-score">
            <span className="personalization-percentage">{Math.round(figures.overall_percentage)}%</span>
            <span className="personalization-points">{figures.total_learning_points} learning points</span>
          </div>
          <div className="progress-bar-bg personalization-bar">
            <div className="progress-bar-fill" style={{ width: `${Math.min(100, Math.max(0, figures.overall_percentage))}%` }} />
          </div>
          <ul className="personalization-categories">
            {figures.category_breakdown.map((stat) => (
              <li key={stat.category} className="personalization-category">
                <span className="personalization-category-name">{stat.category}</span>
                <span className="personalization-category-count">{stat.count}</span>
                <span className="personalization-category-share">{stat.percentage.toFixed(1)}%</span>
              </li>
            ))}
          </ul>
        </>
      )}
    </section>
  );
}
