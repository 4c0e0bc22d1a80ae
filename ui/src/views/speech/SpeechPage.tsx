import { useCallback, useMemo, useState } from 'react';
import { Button } from '../../components/Button';
import { createTranslator } from '../../i18n';
import { useToast } from '../../services/toast';
import { reportError } from '../../utils/apiError';
import type { SpeechPageProps } from '../frame/pageProps';
import { DictationBox } from './DictationBox';
import { DictionarySection } from './DictionarySection';
import { HistorySection } from './HistorySection';
import { PersonalizationCard } from './PersonalizationCard';
import { VoicesSection } from './VoicesSection';
import '../../styles/speech-page.css';

const TABS = [
  { id: 'history', label: 'History' },
  { id: 'dictionary', label: 'Dictionary' },
  { id: 'voices', label: 'Voices' },
] as const;

type SpeechTab = (typeof TABS)[number]['id'];

// The main window's speech page: history, personal dictionary and voices, with the adaptive
// learning card and a box that refines a typed transcript.
export default function SpeechPage({ language, setPage }: SpeechPageProps) {
  const t = useMemo(() => createTranslator(language), [language]);
  const { showToast } = useToast();
  const report = useCallback((error: unknown, context: string) => reportError(error, showToast, context), [showToast]);
  const [tab, setTab] = useState<SpeechTab>('history');
  // A processed dictation adds a history row: the history and the learning report are read again.
  const [historyGeneration, setHistoryGeneration] = useState(0);

  return (
    <div className="speech-page" data-page="speech">
      <header className="speech-page-header">
        <h2 className="speech-page-title">🎙️ {t('speech')}</h2>
        <Button variant="secondary" size="sm" className="speech-settings-button" onClick={() => setPage('settings')}>
          ⚙️ Speech settings
        </Button>
      </header>
      <div className="speech-page-cards">
        <PersonalizationCard refreshSignal={historyGeneration} report={report} />
        <DictationBox report={report} onProcessed={() => setHistoryGeneration((value) => value + 1)} />
      </div>
      <div className="speech-tabs" role="tablist">
        {TABS.map((item) => (
          <button
            key={item.id}
            type="button"
            role="tab"
            className={item.id === tab ? 'speech-tab active' : 'speech-tab'}
            aria-selected={item.id === tab}
            data-tab={item.id}
            onClick={() => setTab(item.id)}
          >
            {item.label}
          </button>
        ))}
      </div>
      {tab === 'history' && <HistorySection refreshSignal={historyGeneration} t={t} report={report} />}
      {tab === 'dictionary' && <DictionarySection report={report} />}
      {tab === 'voices' && <VoicesSection report={report} showToast={showToast} />}
    </div>
  );
}
