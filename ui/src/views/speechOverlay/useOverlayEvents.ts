import { useProgramEvent } from '../../services/useProgramEvent';
import { levelFromDecibels, speechMode, type OverlayEvent } from './overlayState';
import { readAloudRequest, type ReadAloudRequest } from './readerModel';

const record = (payload: unknown): Record<string, unknown> =>
  payload !== null && typeof payload === 'object' ? (payload as Record<string, unknown>) : {};
const sessionOf = (payload: Record<string, unknown>) => (typeof payload.session_id === 'number' ? payload.session_id : 0);
const text = (payload: unknown) => (typeof payload === 'string' ? payload : '');

// The program's speech events, turned into the overlay's events; a read-aloud request goes to
// the reader.
export function useOverlayEvents(dispatch: (event: OverlayEvent) => void, onReadAloud: (request: ReadAloudRequest) => void): void {
  useProgramEvent('speech://recording-state', (payload) => {
    const given = record(payload);
    dispatch({ type: 'recording', active: given.active === true, mode: speechMode(given.mode), sessionId: sessionOf(given) });
  });
  useProgramEvent('speech://audio-level', (payload) => {
    const given = record(payload);
    dispatch({ type: 'level', level: levelFromDecibels(Number(given.peak_db)) });
  });
  useProgramEvent('speech-recognition://result', (payload) => {
    const given = record(payload);
    dispatch({ type: 'liveText', sessionId: sessionOf(given), text: text(given.transcript) });
  });
  useProgramEvent('speech://refinement-state', (payload) => {
    const given = record(payload);
    dispatch({ type: 'refining', refining: given.refining === true, mode: speechMode(given.mode), sessionId: sessionOf(given) });
  });
  useProgramEvent('speech://refinement-token', (payload) => dispatch({ type: 'token', text: text(payload) }));
  useProgramEvent('speech://ask-anything-started', (payload) => dispatch({ type: 'askStarted', question: text(payload) }));
  useProgramEvent('speech://ask-anything-completed', (payload) => dispatch({ type: 'askCompleted', answer: text(payload) }));
  useProgramEvent('speech://read-aloud-start', (payload) => {
    const request = readAloudRequest(payload);
    if (request) onReadAloud(request);
  });
}
