import { useMemo, useState } from 'react';
import { playSound } from '../../../services/sound';
import {
  ACHIEVEMENTS,
  COMPACT_ACHIEVEMENT_COUNT,
  achievementGroups,
  compactAchievements,
  progressPercent,
  type AchievementDefinition,
} from '../achievements';
import type { AchievementProgress } from '../statisticsTypes';
import { Bar } from '../widgets/Bar';
import { CircularGauge } from '../widgets/CircularGauge';
import { Section } from '../widgets/Section';

interface AchievementsSectionProps {
  unlockedIds: readonly string[];
  progress: Readonly<Record<string, AchievementProgress>>;
}

export function AchievementsSection({ unlockedIds, progress }: AchievementsSectionProps) {
  const [showAll, setShowAll] = useState(false);
  const unlocked = useMemo(() => new Set(unlockedIds), [unlockedIds]);
  const compact = useMemo(() => compactAchievements(unlockedIds, progress), [unlockedIds, progress]);
  const unlockedCount = ACHIEVEMENTS.filter((achievement) => unlocked.has(achievement.id)).length;
  const total = ACHIEVEMENTS.length;
  const card = (achievement: AchievementDefinition) => (
    <AchievementCard
      key={achievement.id}
      achievement={achievement}
      unlocked={unlocked.has(achievement.id)}
      progress={Object.hasOwn(progress, achievement.id) ? progress[achievement.id] : undefined}
    />
  );
  return (
    <Section title="Achievements" kicker="Progress" className="stats-achievements">
      <div className="stats-achievements-summary">
        <CircularGauge size={96} percent={Math.round((unlockedCount / total) * 100)} label="Achievements unlocked">
          <span className="stats-achievements-count">{`${unlockedCount}/${total}`}</span>
          <span className="stats-achievements-unlocked">unlocked</span>
        </CircularGauge>
        {total > COMPACT_ACHIEVEMENT_COUNT && (
          <button
            type="button"
            className="btn btn-ghost btn-sm stats-achievements-toggle"
            onClick={() => {
              playSound('click_001.ogg');
              setShowAll(!showAll);
            }}
          >
            {showAll ? 'Show achievement summary' : `Show all ${total} achievements`}
          </button>
        )}
      </div>
      {showAll ? (
        achievementGroups().map((group) => (
          <div key={group.category} className="stats-achievement-group">
            <h3 className="stats-achievement-group-title">{group.heading}</h3>
            <div className="stats-achievement-grid">{group.achievements.map(card)}</div>
          </div>
        ))
      ) : (
        <div className="stats-achievement-grid">{compact.map(card)}</div>
      )}
    </Section>
  );
}

interface AchievementCardProps {
  achievement: AchievementDefinition;
  unlocked: boolean;
  progress: AchievementProgress | undefined;
}

function AchievementCard({ achievement, unlocked, progress }: AchievementCardProps) {
  return (
    <div className={`stats-achievement${unlocked ? ' unlocked' : ''}`} data-achievement={achievement.id}>
      <span className="stats-achievement-icon" aria-hidden="true">
        {achievement.icon}
      </span>
      <div className="stats-achievement-body">
        <div className="stats-achievement-name">{achievement.name}</div>
        <div className="stats-achievement-description">{achievement.description}</div>
        {unlocked ? (
          <span className="stats-achievement-badge">Unlocked</span>
        ) : (
          progress && (
            <div className="stats-achievement-progress">
              <Bar percent={progressPercent(progress)} />
              <span>{`${progress.current}/${progress.target}`}</span>
            </div>
          )
        )}
      </div>
    </div>
  );
}
