import { invokePlugin } from '../../bridge';
import { speakingRate, voiceForLanguage } from './readerModel';

// Speaks a read-aloud text: with the web view's own synthesis when it has a voice for the
// language, else with the program's. Returns the function that stops it. The text itself is
// never logged.

const VOICES_WAIT_MS = 300;

// The web view's voices; some web views fill the list only after a first request.
function webVoices(synthesis: SpeechSynthesis): Promise<SpeechSynthesisVoice[]> {
  const voices = synthesis.getVoices();
  if (voices.length > 0) return Promise.resolve(voices);
  return new Promise((resolve) => {
    const done = () => {
      clearTimeout(timer);
      synthesis.removeEventListener('voiceschanged', done);
      resolve(synthesis.getVoices());
    };
    const timer = setTimeout(done, VOICES_WAIT_MS);
    synthesis.addEventListener('voiceschanged', done);
  });
}

const logFailure = (what: string) => (error: unknown) => console.error(`[SpeechOverlay] ${what}:`, error);

export async function speakAloud(text: string, language: string, wpm: number): Promise<() => void> {
  const synthesis = typeof window.speechSynthesis === 'undefined' ? null : window.speechSynthesis;
  const voice = synthesis ? voiceForLanguage(await webVoices(synthesis), language) : null;
  if (synthesis && voice) {
    const utterance = new SpeechSynthesisUtterance(text);
    utterance.voice = voice;
    utterance.lang = voice.lang;
    utterance.rate = speakingRate(wpm);
    synthesis.speak(utterance);
    return () => synthesis.cancel();
  }
  invokePlugin('speech-synthesis', 'speak', { text, lang: language, rate: speakingRate(wpm) }).catch(logFailure('Host speech'));
  return () => void invokePlugin('speech-synthesis', 'cancel').catch(logFailure('Cancel host speech'));
}
