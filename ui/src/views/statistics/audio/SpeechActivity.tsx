import { Bar } from '../widgets/Bar';
import { Section } from '../widgets/Section';
import { historyBadge, ttsBadge, voiceAge, type SpeechHistoryEntry, type SpeechStatistics, type TtsStatistics } from './audioFigures';

const RECENT_COUNT = 5;

export function CategoryBreakdown({ speech }: { speech: SpeechStatistics }) {
  const categories = speech.category_breakdown ?? [];
  if (categories.length === 0) return null;
  return (
    <Section title="Dictation by Application Category">
      <ul className="stats-share-list">
        {categories.map((category) => (
          <li key={category.category}>
            <span className="stats-share-name">{category.category}</span>
            <span className="stats-share-count">
              {`${category.count} sessions · ${category.word_count} words (${category.percentage.toFixed(1)}%)`}
            </span>
            <Bar percent={Math.max(2, category.percentage)} />
          </li>
        ))}
      </ul>
    </Section>
  );
}

function ActivityRow({ badge, text, details, age }: { badge: string; text: string; details: string; age: string }) {
  return (
    <li className="stats-voice-row">
      <span className="stats-keyword">{badge}</span>
      <span className="stats-row-name">{text}</span>
      <span className="stats-row-details">{details}</span>
      <span className="stats-row-age">{age}</span>
    </li>
  );
}

const seconds = (ms: number) => `${(ms / 1000).toFixed(1)}s`;
const wpmPart = (wpm: number) => (wpm > 0 ? `${Math.round(wpm)} WPM · ` : '');

export function RecentVoiceActivity({ history, tts }: { history: readonly SpeechHistoryEntry[]; tts: TtsStatistics | null }) {
  const now = Date.now();
  const recentTts = (tts?.recent_entries ?? []).slice(0, RECENT_COUNT);
  return (
    <div className="stats-two-columns">
      <Section title="🕒 Recent Voice Activity">
        {history.length === 0 ? (
          <p className="stats-empty-line">No voice transcriptions recorded yet in this range.</p>
        ) : (
          <ul className="stats-rows">
            {history.slice(0, RECENT_COUNT).map((entry) => (
              <ActivityRow
                key={entry.id}
                badge={historyBadge(entry.entry_type)}
                text={entry.result_text || entry.transcription_text}
                details={`${wpmPart(entry.wpm)}${entry.word_count} words · ${seconds(entry.duration_ms)}`}
                age={voiceAge(entry.timestamp, now)}
              />
            ))}
          </ul>
        )}
      </Section>
      {recentTts.length > 0 && (
        <Section title="Recent TTS Activity">
          <ul className="stats-rows">
            {recentTts.map((entry) => (
              <ActivityRow
                key={entry.id}
                badge={ttsBadge(entry.entry_type)}
                text={entry.text_content}
                details={`${wpmPart(entry.wpm)}${entry.word_count} words · ${seconds(entry.duration_ms)}`}
                age={voiceAge(entry.timestamp, now)}
              />
            ))}
          </ul>
        </Section>
      )}
    </div>
  );
}
