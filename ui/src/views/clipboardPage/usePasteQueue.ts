import { useCallback, useState } from 'react';
import { invoke } from '../../bridge';
import { playSound } from '../../services/sound';
import { useProgramEvent } from '../../services/useProgramEvent';
import { toggleQueued } from '../clipboardMenu/queueSelection';

export const QUEUE_FINISHED_EVENT = 'queue-finished';

// The paste queue as the page runs it: entries picked in multi-select mode, in the order picked;
// "Start Queue" hands them to the program and pastes the first, "Paste Next" each further one.
export function usePasteQueue(report: (error: unknown, context: string) => void) {
  const [multiSelect, setMultiSelect] = useState(false);
  const [picked, setPicked] = useState<number[]>([]);
  // Entries the program still holds in its queue after a start.
  const [left, setLeft] = useState(0);

  const toggleMultiSelect = useCallback(() => {
    if (multiSelect) setPicked([]);
    setMultiSelect(!multiSelect);
  }, [multiSelect]);
  const togglePicked = useCallback((id: number) => setPicked((current) => toggleQueued(current, id)), []);
  const clearPicked = useCallback(() => setPicked([]), []);

  // The program's own count: a step that fails may keep its entry queued.
  const readLeft = useCallback(async () => {
    try {
      setLeft(((await invoke<number[] | null>('get_paste_queue')) ?? []).length);
    } catch (error) {
      console.error('[ClipboardPage] Read paste queue:', error);
    }
  }, []);

  const pasteNext = useCallback(async () => {
    try {
      const finished = await invoke<boolean>('paste_next_in_queue');
      if (finished) setLeft(0);
      else await readLeft();
    } catch (error) {
      report(error, 'Paste next queued entry');
      await readLeft();
    }
  }, [readLeft, report]);

  const start = useCallback(async () => {
    if (picked.length === 0) return;
    playSound('confirmation_001.ogg');
    try {
      await invoke('set_paste_queue', { itemIds: picked });
    } catch (error) {
      // The picks and the mode stay for another try.
      report(error, 'Start paste queue');
      return;
    }
    setLeft(picked.length);
    setPicked([]);
    setMultiSelect(false);
    await pasteNext();
  }, [picked, pasteNext, report]);

  const cancel = useCallback(async () => {
    try {
      await invoke('clear_paste_queue');
      setLeft(0);
    } catch (error) {
      report(error, 'Clear paste queue');
    }
  }, [report]);

  useProgramEvent(QUEUE_FINISHED_EVENT, () => setLeft(0));

  return { multiSelect, toggleMultiSelect, picked, togglePicked, clearPicked, left, start, pasteNext, cancel };
}
