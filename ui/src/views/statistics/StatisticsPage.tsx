import { useMemo, useState } from 'react';
import { playSound } from '../../services/sound';
import { useToast } from '../../services/toast';
import type { StatisticsPageProps } from '../frame/pageProps';
import { AiSearchTab } from './ai/AiSearchTab';
import { AudioTab } from './audio/AudioTab';
import { pageText } from './labels';
import { OverviewTab } from './overview/OverviewTab';
import { PomodoroTab } from './pomodoro/PomodoroTab';
import { INITIAL_RANGE, type TabKey } from './ranges';
import { StatisticsToolbar } from './StatisticsToolbar';
import type { StatsRange } from './statisticsTypes';
import { TasksTab } from './tasks/TasksTab';
import { DigitalTrackerTab } from './tracker/DigitalTrackerTab';
import { useBreakdown } from './useBreakdown';
import { useStatisticsState } from './useStatisticsState';
import { TavreloClipboardTab } from './usage/TavreloClipboardTab';
import { VaultTab } from './vault/VaultTab';
import './statistics.css';

const TAB_SOUND = 'select_001.ogg';
const CLICK_SOUND = 'click_001.ogg';

// The statistics view of the main window: eight tabs under one range selector.
export default function StatisticsPage({ language, onSnippetClick, onNavigateToVault }: StatisticsPageProps) {
  const { showToast } = useToast();
  const text = useMemo(() => pageText(language), [language]);
  const [tab, setTab] = useState<TabKey>('overview');
  const [range, setRange] = useState<StatsRange>(INITIAL_RANGE);
  const { state, loading } = useStatisticsState(showToast);
  const breakdown = useBreakdown(range);

  const header = <h1 className="stats-title">📊 {text('statistics', 'Statistics')}</h1>;
  if (loading) {
    return (
      <div className="stats-page" data-page="statistics">
        {header}
        <div className="stats-loading">
          <span className="spinner" aria-hidden="true" />
        </div>
      </div>
    );
  }

  const chooseTab = (next: TabKey) => {
    playSound(TAB_SOUND);
    setTab(next);
  };
  const chooseRange = (next: StatsRange) => {
    playSound(CLICK_SOUND);
    setRange(next);
  };
  const openSnippet = (uuid: string) => {
    playSound(CLICK_SOUND);
    onSnippetClick(uuid);
  };

  return (
    <div className="stats-page" data-page="statistics">
      {header}
      <StatisticsToolbar text={text} tab={tab} range={range} onTab={chooseTab} onRange={chooseRange} />
      <div className="stats-panel" data-tab={tab}>
        {tab === 'overview' && <OverviewTab text={text} state={state} breakdown={breakdown} range={range} />}
        {tab === 'tavrelo_clipboard' && (
          <TavreloClipboardTab text={text} language={language} state={state} breakdown={breakdown} onOpenSnippet={openSnippet} />
        )}
        {tab === 'ai_search' && <AiSearchTab text={text} state={state} breakdown={breakdown} />}
        {tab === 'digital_tracker' && <DigitalTrackerTab language={language} breakdown={breakdown} range={range} />}
        {tab === 'mfa' && <VaultTab text={text} range={range} onNavigateToVault={onNavigateToVault} />}
        {tab === 'tasks' && <TasksTab text={text} range={range} />}
        {tab === 'dictation' && <AudioTab range={range} />}
        {tab === 'pomodoro' && <PomodoroTab text={text} language={language} />}
      </div>
    </div>
  );
}
