import { useState } from 'react';
import { invoke } from '../../bridge';
import { Button } from '../../components/Button';
import type { TranscribeResult } from './speechTypes';

interface DictationBoxProps {
  report: (error: unknown, context: string) => void;
  onProcessed: () => void;
}

// Runs the dictation pipeline on typed text: clean-up, dictionary, refinement by the local model
// and typing into the application that was in front; the refined text is shown here too.
export function DictationBox({ report, onProcessed }: DictationBoxProps) {
  const [text, setText] = useState('');
  const [busy, setBusy] = useState(false);
  const [result, setResult] = useState<TranscribeResult | null>(null);

  const process = async () => {
    setBusy(true);
    try {
      const answer = await invoke<TranscribeResult>('speech_process_dictation', {
        rawTranscription: text,
        durationMs: 0,
      });
      setResult(answer);
      onProcessed();
    } catch (error) {
      report(error, 'Process dictation');
    } finally {
      setBusy(false);
    }
  };

  return (
    <section className="card dictation-box" data-testid="speech-dictation-box">
      <h3 className="dictation-title">Refine a transcript</h3>
      <textarea
        className="textarea dictation-input"
        placeholder="Paste or type a raw transcript…"
        aria-label="Raw transcript"
        value={text}
        onChange={(event) => setText(event.target.value)}
      />
      <Button size="sm" className="dictation-process" loading={busy} disabled={text.trim() === ''} onClick={() => void process()}>
        Process dictation
      </Button>
      {result && (
        <div className="dictation-result">
          <p className="dictation-result-text">{result.final_text === '' ? 'Nothing to refine.' : result.final_text}</p>
          <span className="dictation-result-meta">
            {result.word_count} words · {result.category}
          </span>
        </div>
      )}
    </section>
  );
}
