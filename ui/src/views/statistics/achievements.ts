import type { AchievementProgress } from './statisticsTypes';

// The achievement catalogue as the page shows it, in definition order, and the two ways the
// page lays it out.

export interface AchievementDefinition {
  id: string;
  icon: string;
  name: string;
  description: string;
  category: string;
}

const definition = (id: string, icon: string, name: string, description: string, category: string) => ({
  id,
  icon,
  name,
  description,
  category,
});

export const ACHIEVEMENTS: readonly AchievementDefinition[] = [
  definition('first_blood', '🩸', 'First Blood', 'Performed your first tracked action.', 'getting_started'),
  definition('early_bird', '🌅', 'Early Bird', 'Used Tavrelo between 4 AM and 6 AM.', 'getting_started'),
  definition('night_owl', '🦉', 'Night Owl', 'Used Tavrelo after midnight (12 AM – 4 AM).', 'getting_started'),
  definition('weekend_warrior', '🏖️', 'Weekend Warrior', 'Used Tavrelo on a weekend.', 'getting_started'),
  definition('century_club', '💯', 'Century Club', 'Triggered 100 snippets total.', 'volume'),
  definition('power_user', '⚡', 'Power User', 'Triggered 500 snippets total.', 'volume'),
  definition('heavy_lifter', '🏋️', 'Heavy Lifter', 'Processed 10,000 characters across all features.', 'volume'),
  definition('wordsmith', '✍️', 'Wordsmith', 'Processed 50,000 characters across all features.', 'volume'),
  definition('speed_demon', '🏎️', 'Speed Demon', 'Triggered 10 snippets in under 5 minutes.', 'volume'),
  definition('collector', '📦', 'Collector', 'Created 50 snippets.', 'collection'),
  definition('master_collector', '📚', 'Master Collector', 'Created 100 snippets.', 'collection'),
  definition('on_a_roll', '🔥', 'On a Roll', 'Reached a 7-day active streak.', 'consistency'),
  definition('consistency_is_key', '🗓️', 'Consistent Earner', 'Reached a 14-day active streak.', 'consistency'),
  definition('unstoppable', '🚀', 'Unstoppable', 'Reached a 30-day active streak.', 'consistency'),
  definition('feature_explorer', '🧭', 'Feature Explorer', 'Used three different features.', 'exploration'),
  definition('renaissance_user', '🌐', 'Renaissance User', 'Used six different features.', 'exploration'),
  definition('focus_foundation', '🧘', 'Focus Foundation', 'Accumulated 25 hours of focused work.', 'focus'),
  definition('journal_keeper', '📔', 'Journal Keeper', 'Generated 10 journal entries.', 'productivity'),
  definition('ai_collaborator', '🤖', 'AI Collaborator', 'Completed 100 AI chat turns.', 'productivity'),
  definition('search_savant', '🔍', 'Search Savant', 'Completed 250 searches.', 'exploration'),
  definition('support_specialist', '🎧', 'Support Specialist', 'Performed 100 support-context actions.', 'support'),
  definition('task_master', '✅', 'Task Master', 'Completed 100 tasks.', 'productivity'),
  definition('vault_keeper', '🗄️', 'Vault Keeper', 'Injected 50 OTP codes from the vault.', 'security'),
  definition('level_5', '🌟', 'Rising Star', 'Reached Level 5.', 'mastery'),
  definition('level_10', '🏆', 'High Achiever', 'Reached Level 10.', 'mastery'),
  definition('xp_10k', '💎', 'Experience Hoarder', 'Accumulated 10,000 XP.', 'mastery'),
  definition('clipboard_reuser', '📋', 'Clipboard Maestro', 'Reused 100 clipboard items.', 'productivity'),
  definition('ai_inserter', '🧩', 'AI Inserter', 'Inserted 50 AI responses.', 'productivity'),
  definition('voice_maestro', '🎙️', 'Voice Maestro', 'Completed 50 dictation sessions.', 'productivity'),
  definition('deep_work', '🎯', 'Deep Work', 'Accumulated 100 hours of focused work.', 'focus'),
  definition('task_doer', '📝', 'Task Doer', 'Completed 10 tasks.', 'productivity'),
  definition('security_rookie', '🛡️', 'Security Rookie', 'Stored your first MFA account.', 'security'),
  definition('fort_knox', '🏦', 'Fort Knox', 'Stored 10 MFA accounts.', 'security'),
  definition('active_100', '📅', 'Century of Activity', 'Logged 100 active days.', 'consistency'),
  definition('iron_will', '🧱', 'Iron Will', 'Reached a 60-day longest streak.', 'consistency'),
];

export const COMPACT_ACHIEVEMENT_COUNT = 6;

type ProgressMap = Readonly<Record<string, AchievementProgress>>;

function inProgressRatio(id: string, unlocked: ReadonlySet<string>, progress: ProgressMap): number | null {
  const entry = Object.hasOwn(progress, id) ? progress[id] : undefined;
  if (unlocked.has(id) || !entry || entry.target <= 0 || entry.current >= entry.target) return null;
  return entry.current / entry.target;
}

// The compact view: achievements closest to unlocking first, then the latest-defined unlocked
// ones, then the rest in definition order.
export function compactAchievements(
  unlockedIds: readonly string[],
  progress: ProgressMap,
  count = COMPACT_ACHIEVEMENT_COUNT,
): AchievementDefinition[] {
  const unlocked = new Set(unlockedIds);
  const inProgress = ACHIEVEMENTS.map((achievement) => ({
    achievement,
    ratio: inProgressRatio(achievement.id, unlocked, progress),
  }))
    .filter((entry): entry is { achievement: AchievementDefinition; ratio: number } => entry.ratio !== null)
    .sort((a, b) => b.ratio - a.ratio)
    .map((entry) => entry.achievement);
  const done = ACHIEVEMENTS.filter((achievement) => unlocked.has(achievement.id)).reverse();
  const placed = new Set([...inProgress, ...done]);
  const rest = ACHIEVEMENTS.filter((achievement) => !placed.has(achievement));
  return [...inProgress, ...done, ...rest].slice(0, count);
}

export interface AchievementGroup {
  category: string;
  heading: string;
  achievements: AchievementDefinition[];
}

const headingOf = (category: string) =>
  category
    .split('_')
    .map((word) => word.charAt(0).toUpperCase() + word.slice(1))
    .join(' ');

// The full view: every achievement under its category, categories in order of first appearance.
export function achievementGroups(): AchievementGroup[] {
  const groups = new Map<string, AchievementGroup>();
  for (const achievement of ACHIEVEMENTS) {
    let group = groups.get(achievement.category);
    if (!group) {
      group = { category: achievement.category, heading: headingOf(achievement.category), achievements: [] };
      groups.set(achievement.category, group);
    }
    group.achievements.push(achievement);
  }
  return [...groups.values()];
}

export function progressPercent({ current, target }: AchievementProgress): number {
  return target > 0 ? Math.min(100, (current / target) * 100) : 0;
}
