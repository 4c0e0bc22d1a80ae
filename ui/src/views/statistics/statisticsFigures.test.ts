import { describe, expect, it } from 'vitest';
import { ACHIEVEMENTS, achievementGroups, compactAchievements, progressPercent } from './achievements';
import { heatLevel, heatmapColumns, HEATMAP_DAYS } from './activityHeatmap';
import { actionMixes, aiFeatureRows } from './aiFigures';
import { crossFeatureSegments } from './crossFeature';
import { featureCard } from './featureSummary';
import { flowScore } from './flowScore';
import { ageText, coffeeBreaks, durationText, minutesText, peakHourText } from './formatting';
import { pageText } from './labels';
import { levelBar, rankTitle, streakGaugePercent, xpSources } from './levelProgress';
import type { AnalyticsBreakdown, FeatureAnalyticsSummary, GamificationState } from './statisticsTypes';
import { goalProgress, historyBars, karmaProgress, karmaTrendLine } from './tasks/taskFigures';
import { weeklyLayout } from './weeklyBars';

const text = pageText('en');
const NO_FOCUS = { totalFocusMinutes: 0, completedWorkSessions: 0, currentStreak: 0, dailyFocusMap: {} };

function summary(fields: Partial<FeatureAnalyticsSummary>): FeatureAnalyticsSummary {
  return {
    events: 0, quantity: 0, characters: 0, active_days: 0, successes: 0, failures: 0, empty_results: 0,
    support_actions: 0, support_characters: 0, support_successes: 0, support_failures: 0,
    support_total_duration_ms: 0, support_duration_samples: 0, total_duration_ms: 0, duration_samples: 0,
    total_focus_duration_ms: 0, total_results: 0, result_samples: 0, action_counts: {}, action_character_counts: {},
    ...fields,
  };
}

function breakdown(actions: number, activeDays: number, features: Record<string, Partial<FeatureAnalyticsSummary>>): AnalyticsBreakdown {
  return {
    overview: {
      meaningful_actions: actions, total_quantity: 0, total_characters: 0, total_focus_duration_ms: 0,
      active_days: activeDays, feature_counts: {},
    },
    features: Object.fromEntries(Object.entries(features).map(([key, fields]) => [key, summary(fields)])),
  };
}

describe('time texts', () => {
  it.each([
    [0, 37, '0m', 0],
    [100, 37, '32s', 1],
    [1_850, 37, '10m', 1],
    [5_550, 37, '30m', 2],
    [48_000, 40, '4h 0m', 16],
    [20_000, 56, '1h 11m', 4],
  ])('%i characters at %i WPM take %s, %i coffee breaks', (characters, wpm, duration, breaks) => {
    expect(durationText(characters, wpm)).toBe(duration);
    expect(coffeeBreaks(characters, wpm)).toBe(breaks);
  });

  it.each([
    [0, '0m'],
    [45, '45m'],
    [60, '1h 0m'],
    [125, '2h 5m'],
  ])('%i focus minutes read %s', (minutes, shown) => expect(minutesText(minutes)).toBe(shown));

  it.each([
    [[9, 12], '09:00'],
    [[23, 1], '23:00'],
    [[0, 0], '—'],
  ] as const)('peak hour %j reads %s', (peak, shown) => expect(peakHourText(peak)).toBe(shown));

  const now = Date.parse('2025-03-05T10:00:00Z');
  it.each([
    ['2025-03-05T09:59:01Z', 'Just now'],
    ['2025-03-05T10:00:30Z', 'Just now'],
    ['2025-03-05T09:59:00Z', '1m ago'],
    ['2025-03-05T09:00:01Z', '59m ago'],
    ['2025-03-05T09:00:00Z', '1h ago'],
    ['2025-03-04T10:00:01Z', '23h ago'],
    ['2025-03-02T09:00:00Z', '3d ago'],
  ])('an expansion at %s was %s', (time, shown) => expect(ageText(text, time, now)).toBe(shown));
});

describe('flowScore', () => {
  it('scores one active feature with 8 of 10 successes over 2 days at 72, "High Flow"', () => {
    const flow = flowScore(breakdown(10, 2, { tavrelo: { events: 10, successes: 8, failures: 2 } }), NO_FOCUS);
    expect(flow).toEqual({ score: 72, tier: 'high' });
  });

  it('has no score without actions and without focus', () => {
    expect(flowScore(null, NO_FOCUS)).toEqual({ score: 0, tier: null });
    expect(flowScore(breakdown(0, 0, {}), NO_FOCUS)).toEqual({ score: 0, tier: null });
  });

  it('counts the pomodoro log as one more feature and its sessions as successes', () => {
    const focus = { totalFocusMinutes: 120, completedWorkSessions: 4, currentStreak: 3, dailyFocusMap: { '2025-03-05': 100 } };
    // Focus alone: quality 1 (35), one feature (10), intensity 8 / 5 capped (25), habits full (10).
    expect(flowScore(null, focus)).toEqual({ score: 80, tier: 'high' });
    const busy = breakdown(30, 1, {
      tavrelo: { events: 20, successes: 20 },
      clipboard: { events: 10, quantity: 3, successes: 10 },
      journal: { quantity: 1, successes: 1 },
    });
    expect(flowScore(busy, focus)).toEqual({ score: 100, tier: 'peak' });
  });

  it.each([
    [{ events: 10, successes: 10 }, 5, 2, 'steady'], // 35 + 10 + 12.5 + 5 + 2.5
    [{ events: 1, failures: 1 }, 1, 10, 'warming'], // 0 + 10 + 0.5 + 0 + 0.5 → 11
  ])('tiers: %j over %i days', (fields, actions, days, tier) => {
    expect(flowScore(breakdown(actions, days, { ai_chat: fields }), NO_FOCUS).tier).toBe(tier);
  });
});

describe('level block', () => {
  const state = (fields: Partial<GamificationState>): GamificationState => ({
    current_xp: 0, current_level: 1, current_streak: 0, longest_streak: 0, xp_by_feature: {}, unlocked_achievements: [],
    ...fields,
  });

  it.each([
    ['within a level', { current_xp: 150, current_level_xp: 100, next_level_xp: 283 }, 50, 183, 27.3],
    ['at the top level', { current_xp: 120_000, current_level_xp: 98_504, next_level_xp: 98_504 }, 98_504, 98_504, 100],
    ['at level 1 with no XP', { current_xp: 0, current_level_xp: 0, next_level_xp: 100 }, 0, 100, 0],
    ['without the level bounds', { current_xp: 400 }, 400, 1000, 40],
  ])('bar %s', (_, fields, shown, span, percent) => {
    const bar = levelBar(state(fields));
    expect([bar.shown, bar.span]).toEqual([shown, span]);
    expect(bar.percent).toBeCloseTo(percent, 1);
  });

  it.each([
    [1, 'Novice Typist'],
    [9, 'Novice Typist'],
    [10, 'Adept Typist'],
    [25, 'Skilled Typist'],
    [50, 'Expert Typist'],
    [74, 'Expert Typist'],
    [75, 'Master Typist'],
  ])('level %i is titled %s', (level, title) => expect(rankTitle(level).english).toBe(title));

  it('lists the XP sources largest first, by label (the cross-feature bonus too), unknown ones by key', () => {
    expect(xpSources({ clipboard: 9, cross_feature: 20, tavrelo: 120, mfa: 0, new_feature: 3 })).toEqual([
      'Snippets 120 XP',
      'Cross-Feature Bonus 20 XP',
      'Clipboard History 9 XP',
      'new_feature 3 XP',
    ]);
  });

  it.each([
    [0, 5],
    [1, 100 / 30],
    [15, 50],
    [30, 100],
    [31, 100 / 30],
    [60, 100],
  ])('a %i-day streak fills the gauge to %f %', (days, percent) => {
    expect(streakGaugePercent(days)).toBeCloseTo(Math.max(5, percent), 5);
  });
});

describe('achievements', () => {
  const names = (list: { name: string }[]) => list.map((achievement) => achievement.name);

  it('the compact view shows the closest to unlocking first', () => {
    const progress = { on_a_roll: { current: 5, target: 7 }, collector: { current: 10, target: 50 } };
    expect(names(compactAchievements([], progress))).toEqual([
      'On a Roll',
      'Collector',
      'First Blood',
      'Early Bird',
      'Night Owl',
      'Weekend Warrior',
    ]);
  });

  it('then the unlocked ones, the last defined first, then the rest in definition order', () => {
    const progress = {
      century_club: { current: 40, target: 100 },
      first_blood: { current: 1, target: 1 }, // reached: not in progress
      task_doer: { current: 0, target: 0 }, // no target: not in progress
    };
    expect(names(compactAchievements(['first_blood', 'level_5', 'speed_demon'], progress))).toEqual([
      'Century Club',
      'Rising Star',
      'Speed Demon',
      'First Blood',
      'Early Bird',
      'Night Owl',
    ]);
  });

  it('the full view groups every achievement by category in order of first appearance', () => {
    const groups = achievementGroups();
    expect(groups.map((group) => group.heading)).toEqual([
      'Getting Started', 'Volume', 'Collection', 'Consistency', 'Exploration', 'Focus', 'Productivity', 'Support', 'Security', 'Mastery',
    ]);
    expect(groups.flatMap((group) => group.achievements)).toHaveLength(35);
    expect(new Set(ACHIEVEMENTS.map((achievement) => achievement.id)).size).toBe(35);
  });

  it.each([
    [{ current: 24, target: 25 }, 96],
    [{ current: 80, target: 50 }, 100],
    [{ current: 3, target: 0 }, 0],
  ])('progress %j fills %i %', (progress, percent) => expect(progressPercent(progress)).toBe(percent));
});

describe('weeklyLayout', () => {
  it('lays the last seven days out oldest first; the older of tied days is the peak', () => {
    const wednesday = new Date(2025, 2, 5, 10);
    const layout = weeklyLayout([['0', 4], ['3', 4]], wednesday);
    expect(layout.bars.map((bar) => [bar.weekday, bar.count])).toEqual([
      [4, 0], [5, 0], [6, 0], [0, 4], [1, 0], [2, 0], [3, 4],
    ]);
    expect(layout.bars.at(-1)!.date).toBe('2025-03-05');
    expect(layout.peak).toMatchObject({ weekday: 0, count: 4, date: '2025-03-02' });
  });

  it('has no peak while every day is 0', () => {
    expect(weeklyLayout([], new Date(2025, 2, 5)).peak).toBeNull();
  });
});

describe('activity heatmap', () => {
  it.each([
    [0, 4, 0],
    [1, 4, 1],
    [2, 4, 2],
    [3, 4, 3],
    [4, 4, 4],
    [5, 0, 4],
  ])('count %i of a largest %i is level %i', (count, max, level) => expect(heatLevel(count, max)).toBe(level));

  it('holds 365 days in week columns, Sunday first, ending today, with month labels', () => {
    const today = new Date(2025, 2, 5, 10); // a Wednesday
    const columns = heatmapColumns([['2025-03-05', 4], ['2025-03-04', 2], ['2024-03-06', 1], ['2024-03-05', 9]], today);
    const cells = columns.flatMap((column) => column.cells).filter((cell) => cell !== null);
    expect(cells).toHaveLength(HEATMAP_DAYS);
    expect(cells[0]).toEqual({ date: '2024-03-06', count: 1, level: 1 });
    expect(cells.at(-1)).toEqual({ date: '2025-03-05', count: 4, level: 4 });
    expect(cells.find((cell) => cell.date === '2025-03-04')!.level).toBe(2);
    // 6 March 2024 was a Wednesday: three empty slots before it; today is followed by three more.
    expect(columns[0]!.cells.slice(0, 4).map((cell) => cell?.date ?? null)).toEqual([null, null, null, '2024-03-06']);
    expect(columns.at(-1)!.cells.slice(3).map((cell) => cell?.date ?? null)).toEqual(['2025-03-05', null, null, null]);
    const labelled = columns.filter((column) => column.monthLabel).map((column) => column.monthLabel!.getMonth());
    expect(labelled).toEqual([2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0, 1, 2]);
  });
});

describe('feature figures', () => {
  const figures = breakdown(0, 0, {
    tavrelo: { events: 3, successes: 2, quantity: 3 },
    activity_tracker: { events: 2, quantity: 812 },
    ai_chat: {
      events: 12, successes: 8, failures: 2, empty_results: 1, total_duration_ms: 1000, duration_samples: 3,
      action_counts: { ai_turn_completed: 8, ai_turn_failed: 2, ai_response_copied: 0, custom_action: 2 },
    },
  });

  it.each([
    ['tavrelo', 'Snippets', 3, '67% success rate'],
    ['activity_tracker', 'Activity Tracker', 2, '812 input events'],
    ['journal', 'Journal', 0, '0% success rate'],
    ['brand_new', 'brand new', 0, '0% success rate'],
  ])('the %s card', (feature, label, value, subtitle) => {
    expect(featureCard(figures, feature)).toEqual({ feature, label, value, subtitle });
  });

  it('derives outcome, duration and action mix of the AI features', () => {
    const [chat, search] = aiFeatureRows(figures);
    expect(chat).toMatchObject({ name: 'AI Chat', events: 12, successful: 8, failed: 2, empty: 1, other: 1, averageDurationMs: 333 });
    expect(search).toMatchObject({ name: 'Smart Search', events: 0, other: 0, averageDurationMs: 0 });
    const [mix, searchMix] = actionMixes(figures);
    expect(mix!.total).toBe(12);
    expect(mix!.actions.map((entry) => [entry.label, entry.count, Math.round(entry.widthPercent)])).toEqual([
      ['completed', 8, 67],
      ['failed', 2, 17],
      ['custom action', 2, 17],
    ]);
    expect(searchMix!.actions).toEqual([]);
  });

  it('gathers the cross-feature bar into seven areas, tasks and pomodoro included', () => {
    const segments = crossFeatureSegments({ tavrelo: 5, clipboard: 2, ai_companion: 1, vozuvivavi: 1, journal: 4, tasks: 3, speech: 0 }, 6);
    expect(segments.map((segment) => [segment.name, segment.value])).toEqual([
      ['Tavrelo & Clipboard', 7],
      ['AI & Search', 2],
      ['Digital Tracker & Journal', 4],
      ['MFA', 0],
      ['Tasks', 3],
      ['Audio & Dictation', 0],
      ['Pomodoro', 6],
    ]);
  });
});

describe('task figures', () => {
  it.each([
    [0, 'Beginner', 500, 0],
    [499, 'Beginner', 1, 99.8],
    [500, 'Intermediate', 2_000, 20],
    [2_500, 'Professional', 2_500, 50],
    [9_999, 'Expert', 1, 99.99],
    [10_000, 'Master', 40_000, 20],
    [50_000, 'Enlightened', null, 100],
  ])('karma %i: %s, %s points to go, bar at %f %', (karma, name, remaining, percent) => {
    const progress = karmaProgress(karma);
    expect(progress.level.english).toBe(name);
    expect(progress.remaining).toBe(remaining);
    expect(progress.percent).toBeCloseTo(percent, 5);
  });

  it.each([
    [7, 5, { goal: 5, percent: 100, reached: true, surplus: 2 }],
    [3, 0, { goal: 1, percent: 100, reached: true, surplus: 2 }],
    [0, 0, { goal: 1, percent: 0, reached: false, surplus: 0 }],
    [2, 3, { goal: 3, percent: 67, reached: false, surplus: 0 }],
  ])('%i done of a goal of %i', (completed, goal, expected) => expect(goalProgress(completed, goal)).toEqual(expected));

  it('scales history columns to the goal or the largest total and labels every k-th', () => {
    const items = Array.from({ length: 14 }, (_, index) => ({ totalCompleted: index === 3 ? 20 : 5 }));
    const bars = historyBars(items, 10, (_, index) => `d${index}`, () => '');
    expect(bars.filter((bar) => bar.label !== null).map((bar) => bar.label)).toEqual(['d0', 'd3', 'd6', 'd9', 'd12']);
    expect(bars[3]!.heightPx).toBe(80);
    expect(bars[0]!.heightPx).toBe(20);
    expect(historyBars([{ totalCompleted: 0 }], 10, () => 'x', () => '')[0]!.heightPx).toBe(8);
  });

  it('draws the karma trend in its box and reports the net change', () => {
    const trend = karmaTrendLine([
      { date: '2025-03-01', totalCompleted: 100 },
      { date: '2025-03-02', totalCompleted: 50 },
      { date: '2025-03-03', totalCompleted: 80 },
    ]);
    expect(trend.points).toEqual([{ x: 6, y: 6 }, { x: 140, y: 40 }, { x: 274, y: 74 - 0.8 * 68 }]);
    expect(trend.net).toBe(-20);
    expect(karmaTrendLine([{ date: 'd', totalCompleted: 0 }]).points).toEqual([{ x: 6, y: 74 }]);
  });
});
