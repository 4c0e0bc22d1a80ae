import { useEffect, useMemo, useState } from 'react';
import { chunkIndexAt, chunkIntervalMs, readerChunks, type ReadAloudRequest } from './readerModel';
import { speakAloud } from './speakAloud';

export interface ReaderView {
  chunk: string;
  index: number;
  count: number;
  done: boolean;
}

// Shows the request's chunks one after another, each due at its own offset from the start, and
// speaks the text meanwhile; a new request starts over, none stops both.
export function useReader(request: ReadAloudRequest | null, speak = speakAloud): ReaderView | null {
  const chunks = useMemo(() => (request ? readerChunks(request.text, request.chunk_size) : []), [request]);
  const [index, setIndex] = useState(0);

  useEffect(() => {
    if (!request || chunks.length === 0) return;
    const interval = chunkIntervalMs(request.chunk_size, request.wpm);
    const started = performance.now();
    let timer: ReturnType<typeof setTimeout> | undefined;
    const step = () => {
      const due = chunkIndexAt(performance.now() - started, interval, chunks.length);
      setIndex(due);
      if (due < chunks.length) timer = setTimeout(step, started + (due + 1) * interval - performance.now());
    };
    setIndex(0);
    step();
    const speaking: { active: boolean; stop: (() => void) | null } = { active: true, stop: null };
    speak(request.text, request.language, request.wpm).then(
      (stop) => (speaking.active ? (speaking.stop = stop) : stop()),
      (error: unknown) => console.error('[SpeechOverlay] Read aloud:', error),
    );
    return () => {
      speaking.active = false;
      clearTimeout(timer);
      speaking.stop?.();
    };
  }, [request, chunks, speak]);

  if (!request || chunks.length === 0) return null;
  const done = index >= chunks.length;
  return { chunk: chunks[Math.min(index, chunks.length - 1)]!, index: Math.min(index, chunks.length - 1), count: chunks.length, done };
}
