import { act, fireEvent, render, screen, within } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { POMODORO_SESSIONS_KEY } from '../../services/pomodoro/pomodoroLog';

const { showToast, playSound } = vi.hoisted(() => ({ showToast: vi.fn(), playSound: vi.fn() }));
vi.mock('../../bridge', () => import('../../test/bridgeDouble'));
vi.mock('../../services/toast', () => ({ useToast: () => ({ showToast }) }));
vi.mock('../../services/sound', () => ({ playSound }));
// jsdom lays nothing out, so the charts draw nothing: plain stand-ins keep the tests quick.
vi.mock('recharts', () => {
  const Plain = ({ children }: { children?: unknown }) => <div className="chart-stand-in">{children as never}</div>;
  return Object.fromEntries(
    ['ResponsiveContainer', 'BarChart', 'Bar', 'XAxis', 'YAxis', 'Tooltip', 'CartesianGrid', 'Legend'].map((name) => [name, Plain]),
  );
});
const bridge = await import('../../test/bridgeDouble');
const { default: StatisticsPage } = await import('./StatisticsPage');

const STATE_COMMANDS = [
  'get_usage_summary',
  'get_weekly_chart_data',
  'get_top_snippets',
  'get_peak_hour',
  'get_comprehensive_stats',
  'get_recent_activity',
  'get_gamification_state',
  'get_heatmap_data',
  'get_snippet_stats',
  'get_achievement_progress',
];

const emptyBreakdown = {
  overview: { meaningful_actions: 0, total_quantity: 0, total_characters: 0, total_focus_duration_ms: 0, active_days: 0, feature_counts: { tasks: 0 } },
  features: {},
};

// A fresh installation: every command answers, with nothing recorded yet.
function answerFreshInstall() {
  bridge.answer('get_usage_summary', () => ({ total_triggers: 0, total_chars_saved: 0, installation_date: '2025-03-05T10:00:00+00:00' }));
  bridge.answer('get_weekly_chart_data', () => ({ daily: [] }));
  bridge.answer('get_top_snippets', () => []);
  bridge.answer('get_peak_hour', () => [0, 0]);
  bridge.answer('get_comprehensive_stats', () => ({ snippets: 2, groups: 1, clipboard: 0, chat: 0 }));
  bridge.answer('get_recent_activity', () => []);
  bridge.answer('get_gamification_state', () => ({
    current_xp: 0, current_level: 1, current_level_xp: 0, next_level_xp: 100, current_streak: 0, longest_streak: 0,
    xp_by_feature: { cross_feature: 0 }, unlocked_achievements: [],
  }));
  bridge.answer('get_heatmap_data', () => []);
  bridge.answer('get_snippet_stats', () => [2, 2, 0, 1]);
  bridge.answer('get_achievement_progress', () => ({}));
  bridge.answer('get_statistics_breakdown', () => emptyBreakdown);
}

async function renderPage(props: { onSnippetClick?: (uuid: string) => void; onNavigateToVault?: () => void } = {}) {
  const view = render(
    <StatisticsPage
      language="en"
      onSnippetClick={props.onSnippetClick ?? vi.fn()}
      onNavigateToVault={props.onNavigateToVault ?? vi.fn()}
    />,
  );
  await screen.findByRole('tablist');
  return view;
}

async function showTab(name: string) {
  await act(async () => {
    fireEvent.click(screen.getByRole('tab', { name }));
  });
}

const cardValue = (label: string) => screen.getByText(label).closest('.stats-card')!.querySelector('.stats-card-value')!.textContent;

beforeEach(() => {
  bridge.resetBridgeDouble();
  showToast.mockReset();
  playSound.mockReset();
  answerFreshInstall();
});

describe('StatisticsPage', () => {
  it('shows only its header and a spinner until every state load has settled', async () => {
    let finish!: (value: unknown) => void;
    bridge.answer('get_achievement_progress', () => new Promise((resolve) => (finish = resolve)));
    render(<StatisticsPage language="en" onSnippetClick={vi.fn()} onNavigateToVault={vi.fn()} />);
    expect(screen.getByRole('heading', { level: 1 }).textContent).toBe('📊 Statistics');
    await act(async () => {});
    expect(screen.queryByRole('tablist')).toBeNull();
    expect(document.querySelector('.spinner')).not.toBeNull();
    await act(async () => finish({}));
    expect(screen.getByRole('tab', { name: 'Overview', selected: true })).toBeTruthy();
    expect(STATE_COMMANDS.map((command) => bridge.callsOf(command).length)).toEqual(STATE_COMMANDS.map(() => 1));
    expect(bridge.callsOf('get_top_snippets')).toEqual([{ limit: 6 }]);
    expect(bridge.callsOf('get_recent_activity')).toEqual([{ limit: 8 }]);
    expect(bridge.callsOf('get_heatmap_data')).toEqual([{ days: 365 }]);
  });

  it('on a fresh installation shows zeros, no flow score and no cross-feature activity', async () => {
    await renderPage();
    expect(cardValue('Flow Score')).toBe('—');
    expect(cardValue('Total Actions')).toBe('0');
    expect(screen.getByText('No activity in this range')).toBeTruthy();
    expect(screen.getByText('0 / 100 XP')).toBeTruthy();
    expect(screen.getByText('Novice Typist')).toBeTruthy();
    expect(Array.from(document.querySelectorAll('.stats-achievement-name'), (name) => name.textContent)).toEqual([
      'First Blood', 'Early Bird', 'Night Owl', 'Weekend Warrior', 'Century Club', 'Power User',
    ]);
    expect(screen.getByText('0/35')).toBeTruthy();

    await showTab('Tavrelo & Clipboard');
    expect(cardValue('Total Triggered')).toBe('0');
    expect(cardValue('Chars Saved')).toBe('0');
    expect(cardValue('Time Saved')).toBe('0m');
    expect(screen.getByText("(That's roughly 0 coffee breaks! ☕)")).toBeTruthy();
    expect(cardValue('Peak Hour')).toBe('—');
    expect(screen.getAllByText('No usage data yet. Trigger some snippets to see your stats!')).toHaveLength(2);
    expect(document.querySelectorAll('.stats-heat-cell[data-level]')).toHaveLength(365);
    expect(document.querySelectorAll('.stats-heat-cell[data-level="0"]')).toHaveLength(365);
    expect(document.querySelector('.stats-weekly-chart')!.getAttribute('data-counts')).toBe('0,0,0,0,0,0,0');
    expect(document.querySelector('.stats-peak-badge')).toBeNull();
    expect(playSound).toHaveBeenCalledWith('select_001.ogg');
  });

  it('keeps every value at its default when all state loads fail, with one error toast', async () => {
    for (const command of STATE_COMMANDS) bridge.answer(command, () => Promise.reject(`${command} failed`));
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    await renderPage();
    expect(showToast).toHaveBeenCalledTimes(1);
    expect(showToast).toHaveBeenCalledWith('get_usage_summary failed', 'error');
    expect(error).toHaveBeenCalledWith('Failed to load stats:', 'get_usage_summary failed');
    expect(document.querySelector('.stats-level')).toBeNull();

    await showTab('AI & Search');
    expect(screen.queryByText('Total Snippets')).toBeNull();
    await showTab('Tavrelo & Clipboard');
    expect(cardValue('Total Triggered')).toBe('0');
    expect(cardValue('Peak Hour')).toBe('—');
  });

  it('shows the usage of a snippet triggered three times, and opens it from its row', async () => {
    const triggeredAt = new Date(Date.now() - 5_000).toISOString();
    bridge.answer('get_usage_summary', () => ({ total_triggers: 3, total_chars_saved: 1_850, installation_date: '' }));
    bridge.answer('get_top_snippets', () => [{ keyword: 'sig', name: 'Signature', trigger_count: 3, percentage: 100, uuid: 'u-1' }]);
    bridge.answer('get_recent_activity', () => [{ keyword: 'sig', name: '', triggered_at: triggeredAt, uuid: 'u-1' }]);
    bridge.answer('get_peak_hour', () => [9, 3]);
    const onSnippetClick = vi.fn();
    await renderPage({ onSnippetClick });
    await showTab('Tavrelo & Clipboard');

    expect(cardValue('Total Triggered')).toBe('3');
    expect(cardValue('Chars Saved')).toBe('1,850');
    expect(cardValue('Time Saved')).toBe('10m');
    expect(screen.getByText("(That's roughly 1 coffee breaks! ☕)")).toBeTruthy();
    expect(cardValue('Peak Hour')).toBe('09:00');
    const top = within(document.querySelector('.stats-top')!);
    expect(top.getByText('3x')).toBeTruthy();
    expect(top.getByText('100%')).toBeTruthy();
    const recent = within(document.querySelector('.stats-recent')!);
    expect(recent.getByText('Just now')).toBeTruthy();
    expect(recent.getByText('Unnamed Snippet')).toBeTruthy();

    playSound.mockReset();
    fireEvent.click(top.getByText('Signature'));
    expect(onSnippetClick).toHaveBeenCalledWith('u-1');
    expect(playSound).toHaveBeenCalledWith('click_001.ogg');
    expect(top.getByText('Signature').closest('button')!.title).toBe('Edit Snippet');

    fireEvent.click(screen.getByRole('button', { name: '56 WPM' }));
    expect(cardValue('Time Saved')).toBe('7m');
    expect(screen.getByText('Time Saved at 56 WPM')).toBeTruthy();
  });

  it('reloads only the breakdown when the range changes', async () => {
    bridge.answer('get_statistics_breakdown', ({ range }) => ({
      ...emptyBreakdown,
      overview: { ...emptyBreakdown.overview, meaningful_actions: range === 'days7' ? 7 : 30 },
    }));
    await renderPage();
    expect(cardValue('Total Actions')).toBe('30');
    for (const button of ['7D', '90D', '1Y', 'All']) {
      await act(async () => {
        fireEvent.click(screen.getByRole('button', { name: button }));
      });
    }
    expect(bridge.callsOf('get_statistics_breakdown').map((args) => args.range)).toEqual(['days30', 'days7', 'days90', 'year1', 'all']);
    expect(STATE_COMMANDS.every((command) => bridge.callsOf(command).length === 1)).toBe(true);
    expect(screen.getByText('All time')).toBeTruthy();
  });

  it('keeps the previous breakdown when a later one fails', async () => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    bridge.answer('get_statistics_breakdown', () => ({ ...emptyBreakdown, overview: { ...emptyBreakdown.overview, meaningful_actions: 12 } }));
    await renderPage();
    bridge.answer('get_statistics_breakdown', () => Promise.reject('database is locked'));
    await act(async () => {
      fireEvent.click(screen.getByRole('button', { name: '7D' }));
    });
    expect(cardValue('Total Actions')).toBe('12');
    expect(error).toHaveBeenCalledWith('Failed to fetch breakdown:', 'database is locked');
    expect(showToast).not.toHaveBeenCalled();
  });

  it('scores the flow of the range from the breakdown', async () => {
    bridge.answer('get_statistics_breakdown', () => ({
      overview: { ...emptyBreakdown.overview, meaningful_actions: 10, active_days: 2, feature_counts: { tavrelo: 10, tasks: 2 } },
      features: { tavrelo: { events: 10, successes: 8, failures: 2, empty_results: 0, quantity: 10 } },
    }));
    await renderPage();
    expect(cardValue('Flow Score')).toBe('72%');
    expect(screen.getByText('High Flow')).toBeTruthy();
    expect(screen.getByTitle('Tavrelo & Clipboard: 10')).toBeTruthy();
    expect(screen.getByTitle('Tasks: 2')).toBeTruthy();
  });
});

describe('feature tabs', () => {
  it('Vault: the router\'s honest error while the vault statistics do not exist', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    await renderPage();
    await showTab('Vault');
    expect(screen.getByText('Error: Command mfa_get_statistics is not available in this build')).toBeTruthy();
  });

  it('Vault: a lock event while a request is in flight keeps the locked state', async () => {
    let answerStatistics!: (value: unknown) => void;
    bridge.answer('mfa_get_statistics', () => new Promise((resolve) => (answerStatistics = resolve)));
    const onNavigateToVault = vi.fn();
    await renderPage({ onNavigateToVault });
    await showTab('Vault');
    await act(async () => bridge.deliver('vault-lock-state-changed', { has_pin: true, is_unlocked: false, is_biometric_enabled: false }));
    await act(async () => answerStatistics({ totalAccounts: 3 }));
    expect(screen.getByText('Vault statistics are locked')).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: 'Open Vault' }));
    expect(onNavigateToVault).toHaveBeenCalled();
  });

  it('Vault: "Vault is locked" shows the locked state; an accounts update loads again', async () => {
    bridge.answer('mfa_get_statistics', () => Promise.reject('Vault is locked'));
    await renderPage();
    await showTab('Vault');
    expect(screen.getByText('Unlock your vault to view statistics.')).toBeTruthy();
    bridge.answer('mfa_get_statistics', () => ({
      totalAccounts: 4, favoriteAccounts: 1, trashedAccounts: 0, unprotectedAccounts: 1, passwordAccounts: 2,
      passwordOnlyAccounts: 1, passwordAndMfaAccounts: 1, passwordHistoryAccounts: 0, mfaAccounts: 3, mfaOnlyAccounts: 2,
      notesAccounts: 0, customFieldAccounts: 0, totalMfaTriggers: 9,
      accountTriggerRanking: [
        { uuid: 'a', accountName: 'mail', issuer: 'Mailer', triggerCount: 6 },
        { uuid: 'b', accountName: 'bank', issuer: '', triggerCount: 3 },
      ],
      providerBreakdown: { Mailer: 2, Bank: 1 },
      methodCounts: { TOTP: 2, HOTP: 1 },
    }));
    await act(async () => bridge.deliver('mfa-accounts-updated', null));
    expect(bridge.callsOf('mfa_get_statistics')).toEqual([{ range: 'days30' }, { range: 'days30' }]);
    expect(screen.getByText('2 / 3')).toBeTruthy();
    expect(screen.getByText('★ Primary: TOTP')).toBeTruthy();
    expect(screen.getByText('💡 2 of 3 accounts use TOTP (67%).')).toBeTruthy();
    expect(screen.getByText('2 Method Types')).toBeTruthy();
    expect(screen.getByText('🔒 TOTP Secured')).toBeTruthy();
    expect(screen.getByText('mail (Mailer)').className).toContain('blurred-content');
    fireEvent.click(screen.getByTitle('Show account details'));
    expect(screen.getByText('mail (Mailer)').className).not.toContain('blurred-content');
    expect(playSound).toHaveBeenCalledWith('toggle_001.ogg');
  });

  it('Audio: the failing statistics command shows its text and a Retry that loads again', async () => {
    await renderPage();
    await showTab('Audio');
    expect(screen.getByText('Command speech_get_statistics is not available in this build')).toBeTruthy();
    await act(async () => {
      fireEvent.click(screen.getByRole('button', { name: 'Retry' }));
    });
    expect(bridge.callsOf('speech_get_statistics')).toHaveLength(2);
  });

  it('Audio: no words and no read-aloud sessions show the empty state even with a personalisation report', async () => {
    bridge.answer('speech_get_statistics', () => ({ total_words: 0, mode_breakdown: [], category_breakdown: [] }));
    bridge.answer('speech_get_personalization_report', () => ({ overall_percentage: 40, is_enabled: true, total_learning_points: 3 }));
    await renderPage();
    await showTab('Audio');
    expect(screen.getByText('No Voice & Speech Activity Yet')).toBeTruthy();
  });

  it('Tasks: goal, karma level and the Todoist badge; the range is passed on', async () => {
    bridge.answer('get_task_productivity_stats', () => ({
      completedCount: 40, dailyGoal: 5, dailyCompleted: 7, weeklyGoal: 50, weeklyCompleted: 20, karma: 2_500,
      karmaTrend: 'up', currentStreak: 1, longestStreak: 8,
      daysItems: [{ date: '2025-03-04', totalCompleted: 3 }, { date: '2025-03-05', totalCompleted: 7 }],
      weekItems: [{ from: '2025-02-24', to: '2025-03-02', totalCompleted: 20 }],
      karmaHistory: [],
    }));
    bridge.answer('todoist_get_sync_status', () => ({ isConnected: true, hasToken: true, error: null }));
    await renderPage();
    await showTab('Tasks');
    expect(bridge.callsOf('get_task_productivity_stats')).toEqual([{ range: 'days30' }]);
    expect(screen.getByText('40 Completed tasks')).toBeTruthy();
    expect(screen.getByText('Todoist Sync Active')).toBeTruthy();
    expect(screen.getByText('+2 above goal')).toBeTruthy();
    expect(screen.getByText('Nice work! Goal reached! 🎉')).toBeTruthy();
    expect(screen.getByText('1 day goal reached')).toBeTruthy();
    expect(screen.getByText('8 days longest streak')).toBeTruthy();
    expect(screen.getByText('You are a Professional (2,500 pts)')).toBeTruthy();
    expect(screen.getByText('2,500 points to next level')).toBeTruthy();
    expect(screen.getByText('No activity in this period')).toBeTruthy();

    fireEvent.click(screen.getByRole('button', { name: 'About Karma levels' }));
    expect(screen.getByText('✨ Enlightened: 50,000+ pts')).toBeTruthy();
    fireEvent.mouseDown(document.querySelector('.modal-overlay')!);
    fireEvent.click(document.querySelector('.modal-overlay')!);
    expect(screen.queryByText('Karma Levels')).toBeNull();
    expect(playSound).toHaveBeenCalledWith('close_001.ogg');

    await act(async () => {
      fireEvent.click(screen.getByRole('button', { name: '7D' }));
    });
    expect(bridge.callsOf('get_task_productivity_stats').at(-1)).toEqual({ range: 'days7' });
  });

  it('Tasks: a failure shows its text; a failing sync status only hides the badge', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    await renderPage();
    await showTab('Tasks');
    expect(
      screen.getByText('Failed to load task statistics. Command get_task_productivity_stats is not available in this build'),
    ).toBeTruthy();

    bridge.answer('get_task_productivity_stats', () => ({
      completedCount: 0, dailyGoal: 10, dailyCompleted: 0, weeklyGoal: 50, weeklyCompleted: 0, karma: 0,
      karmaTrend: 'neutral', currentStreak: 0, longestStreak: 0, daysItems: [], weekItems: [], karmaHistory: [],
    }));
    await showTab('Overview');
    await showTab('Tasks');
    expect(screen.getByText('0 Completed tasks')).toBeTruthy();
    expect(screen.getAllByText('Keep it up!')).toHaveLength(2);
    expect(document.querySelector('.stats-sync-badge')).toBeNull();
  });

  it('Audio: a read-aloud failure alone still shows the dictation figures', async () => {
    bridge.answer('speech_get_statistics', () => ({
      total_duration_formatted: '12m', total_words: 1_000, time_saved_formatted: '20m', average_wpm: 111,
      current_streak: 1, longest_streak: 4,
      mode_breakdown: [{ mode: 'dictation', count: 3, word_count: 900 }, { mode: 'translate', count: 1, word_count: 100 }],
      category_breakdown: [],
    }));
    bridge.answer('speech_get_history', () => ({ entries: [] }));
    await renderPage();
    await showTab('Audio');
    expect(cardValue('Words Dictated')).toBe('1,000');
    expect(cardValue('Speed Multiplier')).toBe('3.0x');
    expect(cardValue('Current Streak')).toBe('1 day');
    expect(screen.getByText('Best: 4 days')).toBeTruthy();
    expect(screen.queryByText('Total TTS Sessions')).toBeNull();
    expect(screen.getByText('75%')).toBeTruthy();
    expect(screen.getByText('No voice transcriptions recorded yet in this range.')).toBeTruthy();
    expect(screen.getByText('AI Vocabulary & Personalization')).toBeTruthy();
  });

  it('Pomodoro: an empty log has no focus score and full completion', async () => {
    await renderPage();
    await showTab('Pomodoro');
    expect(screen.getByText('No Focus Sessions Yet')).toBeTruthy();
    expect(screen.getByText('Focus Score').nextElementSibling!.textContent).toBe('—');
    expect(screen.getByText('0 completed 4-round cycles (100% completion)')).toBeTruthy();
    expect(cardValue('Focus Ratio')).toBe('100%');
    expect(screen.getByText('Focus Rhythm Emerging')).toBeTruthy();
  });

  it('Pomodoro: the log feeds the cards, the heatmap and the Overview', async () => {
    const today = new Date();
    const day = (back: number) => {
      const date = new Date(today.getFullYear(), today.getMonth(), today.getDate() - back, 12);
      return { date, text: `${date.getFullYear()}-${String(date.getMonth() + 1).padStart(2, '0')}-${String(date.getDate()).padStart(2, '0')}` };
    };
    const log = [0, 0, 1, 2].map((back, index) => ({
      id: `pomo_${index}`, phase: 'work', timestamp: day(back).date.toISOString(), date: day(back).text,
      durationMinutes: 60, completed: true, round: index + 1,
    }));
    localStorage.setItem(POMODORO_SESSIONS_KEY, JSON.stringify(log));
    await renderPage();
    expect(screen.getByTitle('Pomodoro: 4')).toBeTruthy();
    await showTab('Pomodoro');
    expect(cardValue('Total Focus Time')).toBe('4h 0m');
    expect(cardValue("Today's Focus Time")).toBe('2h 0m');
    expect(cardValue('Day Streak')).toBe('3');
    expect(document.querySelector(`.stats-year-heatmap [data-date="${day(0).text}"]`)!.getAttribute('data-level')).toBe('4');
    expect(screen.getByText('4 sessions')).toBeTruthy();
  });
});
