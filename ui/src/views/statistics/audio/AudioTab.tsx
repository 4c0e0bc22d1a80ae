import type { StatsRange } from '../statisticsTypes';
import { CardGrid, StatCard } from '../widgets/StatCard';
import { dayCount, speedMultiplier } from './audioFigures';
import { AudioEmptyState } from './AudioEmptyState';
import { ModeDistribution, PersonalizationCard, VoicesAndLanguages } from './SpeechPanels';
import { CategoryBreakdown, RecentVoiceActivity } from './SpeechActivity';
import { useSpeechStatistics, type SpeechFigures } from './useSpeechStatistics';

export function AudioTab({ range }: { range: StatsRange }) {
  const { load, reload } = useSpeechStatistics(range);
  return (
    <div className="stats-audio">
      <header>
        <h2 className="stats-tab-title">Voice &amp; Speech Analytics</h2>
        <p className="stats-tab-subtitle">
          Offline speech recognition, audio synthesis, productivity acceleration, and vocabulary tracking.
        </p>
      </header>
      {load.kind === 'loading' && <p className="stats-loading-line">Calculating speech metrics…</p>}
      {load.kind === 'error' && (
        <div className="stats-error">
          <p>{load.message}</p>
          <button type="button" className="btn btn-secondary btn-sm" onClick={reload}>
            Retry
          </button>
        </div>
      )}
      {load.kind === 'loaded' && <SpeechFiguresView {...load.figures} />}
    </div>
  );
}

function SpeechFiguresView({ speech, tts, personalization, history }: SpeechFigures) {
  const hasTts = (tts?.total_sessions ?? 0) > 0;
  if ((speech.total_words ?? 0) === 0 && !hasTts) return <AudioEmptyState />;
  const wpm = speech.average_wpm ?? 0;
  return (
    <>
      <CardGrid>
        <StatCard label="Total Dictation Time" value={speech.total_duration_formatted || '0m'} />
        <StatCard label="Words Dictated" value={(speech.total_words ?? 0).toLocaleString('en-US')} />
        <StatCard
          label="Speed Multiplier"
          value={speedMultiplier(wpm, speech.total_words ?? 0)}
          subtitle="faster than keyboard typing (37 WPM)"
        />
        <StatCard label="Time Saved" value={speech.time_saved_formatted} />
        <StatCard label="Avg Dictation Speed" value={wpm > 0 ? `${Math.round(wpm)} WPM` : '—'} />
        <StatCard
          label="Current Streak"
          value={dayCount(speech.current_streak ?? 0)}
          subtitle={`Best: ${dayCount(speech.longest_streak ?? 0)}`}
        />
      </CardGrid>
      {tts && hasTts && (
        <CardGrid>
          <StatCard label="Total TTS Sessions" value={tts.total_sessions} />
          <StatCard label="Words Read Aloud" value={tts.total_words} />
          <StatCard label="Listening Time" value={tts.total_duration_formatted} />
          <StatCard label="Avg Reading Speed" value={`${Math.round(tts.average_wpm)} WPM`} />
          <StatCard
            label="Avg Words / Session"
            value={tts.average_words_per_session > 0 ? Math.round(tts.average_words_per_session) : '—'}
          />
          <StatCard label="Active Days" value={tts.active_days} />
        </CardGrid>
      )}
      <ModeDistribution speech={speech} />
      {tts ? <VoicesAndLanguages tts={tts} /> : <PersonalizationCard report={personalization} />}
      {tts && <PersonalizationCard report={personalization} />}
      <CategoryBreakdown speech={speech} />
      <RecentVoiceActivity history={history} tts={tts} />
    </>
  );
}

