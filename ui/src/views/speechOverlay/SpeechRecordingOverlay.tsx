import { useCallback, useEffect, useMemo, useReducer, useRef, useState } from 'react';
import { getCurrentWindow, invoke } from '../../bridge';
import { Button } from '../../components/Button';
import { createTranslator, readLanguagePreference, type Language } from '../../i18n';
import { renderMarkdown } from '../../markdown';
import { startMicrophoneSession } from './microphone';
import { IDLE, overlayReducer, refiningLabel, type OverlayPhase } from './overlayState';
import type { ReadAloudRequest } from './readerModel';
import { useOverlayEvents } from './useOverlayEvents';
import { useReader, type ReaderView } from './useReader';
import '../../styles/speech-overlay.css';

// How long "No speech detected" and a finished reading stay before the window goes.
const NOTICE_MS = 1500;
const LEVEL_BARS = 12;

const logFailure = (what: string) => (error: unknown) => console.error(`[SpeechOverlay] ${what}:`, error);

function hideWindow() {
  getCurrentWindow().hide().catch(logFailure('Hide overlay'));
}

// The pop-up form while an answer shows, the recording strip again after it; the window opens
// as the strip, so nothing is asked before the first answer.
function usePopupForm(popup: boolean) {
  const shown = useRef(false);
  useEffect(() => {
    if (shown.current === popup) return;
    shown.current = popup;
    invoke('speech_configure_overlay_popup', { isPopup: popup }).catch(logFailure('Configure overlay'));
  }, [popup]);
}

function LevelMeter({ level }: { level: number }) {
  const lit = Math.round(level * LEVEL_BARS);
  return (
    <div className="overlay-level" role="meter" aria-label="Microphone level" aria-valuemin={0} aria-valuemax={1} aria-valuenow={level}>
      {Array.from({ length: LEVEL_BARS }, (_, index) => (
        <span key={index} className={index < lit ? 'overlay-level-bar lit' : 'overlay-level-bar'} />
      ))}
    </div>
  );
}

function Reader({ view, onClose }: { view: ReaderView; onClose: () => void }) {
  return (
    <div className="rsvp-reader" data-testid="rsvp-reader">
      <div className="rsvp-word" aria-live="off">
        {view.chunk}
      </div>
      <div className="rsvp-progress">
        <div className="rsvp-progress-fill" style={{ width: `${((view.done ? view.count : view.index + 1) / view.count) * 100}%` }} />
      </div>
      <div className="rsvp-footer">
        <span className="rsvp-position">
          {view.done ? view.count : view.index + 1} / {view.count}
        </span>
        <Button variant="ghost" size="sm" className="rsvp-close" onClick={onClose}>
          ✕
        </Button>
      </div>
    </div>
  );
}

function PhaseView({ phase, t, onAccept, onDiscard }: { phase: OverlayPhase; t: ReturnType<typeof createTranslator>; onAccept: () => void; onDiscard: () => void }) {
  switch (phase.kind) {
    case 'idle':
      return null;
    case 'recording':
      return (
        <div className="overlay-strip dictation-recording" data-phase="recording">
          <span className={phase.listening ? 'overlay-dot recording' : 'overlay-dot'} aria-hidden="true" />
          <LevelMeter level={phase.level} />
          {!phase.listening && (
            <span className="dictation-refining-label">{t(phase.mode === 'ask_anything' ? 'speechThinking' : 'speechProcessing')}</span>
          )}
          <p className="dictation-live-text">
            {phase.liveText}
            {phase.listening && <span className="dictation-cursor" aria-hidden="true" />}
          </p>
        </div>
      );
    case 'refining':
      return (
        <div className="overlay-strip dictation-refining" data-phase="refining">
          <span className="speech-spinner" aria-hidden="true" />
          <div className="dictation-refining-body">
            <span className="dictation-refining-label">{t(refiningLabel(phase.mode))}</span>
            {phase.liveText && <p className="dictation-live-text">{phase.liveText}</p>}
            {phase.tokens && <p className="overlay-tokens">{phase.tokens}</p>}
          </div>
        </div>
      );
    case 'answer':
      return (
        <div className="overlay-answer" data-phase="answer">
          {phase.question && <p className="overlay-answer-question">{phase.question}</p>}
          <div className="overlay-answer-body chat-md">{renderMarkdown(phase.answer)}</div>
          <div className="overlay-answer-actions">
            <Button variant="ghost" className="overlay-discard" onClick={onDiscard}>
              {t('speechDiscard')}
            </Button>
            <Button className="overlay-accept" onClick={onAccept}>
              {t('speechAcceptInsert')}
            </Button>
          </div>
        </div>
      );
    case 'noSpeech':
      return (
        <div className="overlay-strip overlay-notice" data-phase="noSpeech">
          {t('noSpeechDetected')}
        </div>
      );
    case 'error':
      return (
        <div className="overlay-strip overlay-notice overlay-error" data-phase="error">
          {t('speechError', phase.message)}
        </div>
      );
  }
}

// The "speech-overlay" window: the recording strip with its level and live text, the model's
// progress, an answer to accept or discard, and the read-aloud reader.
export default function SpeechRecordingOverlay({ standalone = false }: { standalone?: boolean }) {
  const [language, setLanguage] = useState<Language>('en');
  const t = useMemo(() => createTranslator(language), [language]);
  const [phase, dispatch] = useReducer(overlayReducer, IDLE);
  const [readAloud, setReadAloud] = useState<ReadAloudRequest | null>(null);
  const reader = useReader(readAloud);

  useEffect(() => {
    void readLanguagePreference().then(setLanguage);
  }, []);

  useOverlayEvents(dispatch, setReadAloud);
  usePopupForm(phase.kind === 'answer');

  // The microphone runs while the program records the shown session.
  const capturing = phase.kind === 'recording' && phase.listening ? phase.sessionId : null;
  useEffect(() => {
    if (capturing === null) return;
    const session = { active: true, stop: null as (() => void) | null };
    startMicrophoneSession(capturing).then(
      (stop) => (session.active ? (session.stop = stop) : stop()),
      (error: unknown) => {
        if (session.active) dispatch({ type: 'failed', message: String(error) });
      },
    );
    return () => {
      session.active = false;
      session.stop?.();
    };
  }, [capturing]);

  const close = useCallback(() => {
    dispatch({ type: 'close' });
    hideWindow();
  }, []);

  // A notice goes by itself; so does a finished reading, unless a session is shown.
  const notice = phase.kind === 'noSpeech' || phase.kind === 'error';
  useEffect(() => {
    if (!notice) return;
    const timer = setTimeout(close, NOTICE_MS);
    return () => clearTimeout(timer);
  }, [notice, close]);
  const readingDone = reader?.done ?? false;
  useEffect(() => {
    if (!readingDone) return;
    const timer = setTimeout(() => {
      setReadAloud(null);
      if (phase.kind === 'idle') hideWindow();
    }, NOTICE_MS);
    return () => clearTimeout(timer);
  }, [readingDone, phase.kind]);

  const accept = () => {
    if (phase.kind !== 'answer') return;
    const answer = phase.answer;
    close();
    invoke('speech_insert_text', { text: answer }).catch(logFailure('Insert answer'));
  };

  return (
    <div
      className={standalone ? 'speech-overlay-root standalone' : 'speech-overlay-root'}
      data-view="SpeechRecordingOverlay"
      data-phase={phase.kind}
    >
      <PhaseView phase={phase} t={t} onAccept={accept} onDiscard={close} />
      {reader && (
        <Reader
          view={reader}
          onClose={() => {
            setReadAloud(null);
            if (phase.kind === 'idle') hideWindow();
          }}
        />
      )}
    </div>
  );
}
