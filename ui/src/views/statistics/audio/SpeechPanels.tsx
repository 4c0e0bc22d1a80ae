import { Bar } from '../widgets/Bar';
import { Section } from '../widgets/Section';
import {
  entryShares,
  languageName,
  modeDistribution,
  voiceName,
  type PersonalizationReport,
  type SpeechStatistics,
  type TtsStatistics,
} from './audioFigures';

const TOP_VOICES = 5;

export function ModeDistribution({ speech }: { speech: SpeechStatistics }) {
  return (
    <Section title="🎙️ Feature Mode Distribution">
      <ul className="stats-share-list">
        {modeDistribution(speech).map((mode) => (
          <li key={mode.mode}>
            <span className="stats-share-name">{mode.name}</span>
            <span className="stats-share-count">{`${mode.count} sessions · ${mode.words} words`}</span>
            <span className="stats-share-percent">{`${mode.percent}%`}</span>
            <Bar percent={mode.percent} />
          </li>
        ))}
      </ul>
    </Section>
  );
}

interface ShareRow {
  key: string;
  name: string;
  percent: number;
  count: number;
  words: number;
}

function ShareRows({ rows, empty }: { rows: readonly ShareRow[]; empty: string }) {
  if (rows.length === 0) return <p className="stats-empty-line">{empty}</p>;
  return (
    <ul className="stats-share-list">
      {rows.map((row) => (
        <li key={row.key}>
          <span className="stats-share-name">{row.name}</span>
          <span className="stats-share-percent">{`${row.percent}%`}</span>
          <span className="stats-share-count">{`${row.count} sessions · ${row.words} words`}</span>
          <Bar percent={row.percent} />
        </li>
      ))}
    </ul>
  );
}

export function VoicesAndLanguages({ tts }: { tts: TtsStatistics }) {
  const voices = entryShares(tts.voice_breakdown ?? [])
    .slice(0, TOP_VOICES)
    .map((voice) => ({ key: voice.voice_id, name: voiceName(voice.voice_id), percent: voice.percent, count: voice.count, words: voice.word_count }));
  const languages = entryShares(tts.language_breakdown ?? []).map((language) => ({
    key: language.language,
    name: `${languageName(language.language)} ${language.language}`,
    percent: language.percent,
    count: language.count,
    words: language.word_count,
  }));
  return (
    <Section title="🎤 Voices & Languages">
      <div className="stats-two-columns">
        <ShareRows rows={voices} empty="No voice activity recorded yet." />
        <ShareRows rows={languages} empty="No language activity recorded yet." />
      </div>
    </Section>
  );
}

export function PersonalizationCard({ report }: { report: PersonalizationReport | null }) {
  const readiness = Math.round(report?.overall_percentage ?? 85);
  const enabled = report?.is_enabled ?? true;
  return (
    <Section title="AI Vocabulary & Personalization">
      <div className="stats-card-grid" style={{ gridTemplateColumns: 'repeat(3, minmax(0, 1fr))' }}>
        <div className="stats-card">
          <div className="stats-card-value">{`${readiness}%`}</div>
          <div className="stats-card-subtitle">{enabled ? '✓ Adaptive Learning Active' : '⚪ Personalization Paused'}</div>
        </div>
        <div className="stats-card">
          <div className="stats-card-label">Custom Vocabulary Expansions</div>
          <div className="stats-card-value">{report?.total_learning_points ?? 24}</div>
        </div>
        <div className="stats-card">
          <div className="stats-card-label">Refinement Engine</div>
          <div className="stats-card-value">Layer 2</div>
        </div>
      </div>
    </Section>
  );
}
