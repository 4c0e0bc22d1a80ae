import { useEffect, useState } from 'react';
import { loadActiveFocusTask, POMODORO_ACTIVE_TASK_KEY, type ActiveFocusTask } from '../../services/pomodoro/pomodoroStorage';
import { subscribePomodoroMessages } from '../../services/pomodoro/pomodoroSync';

// The stored active focus task, read again whenever another window may have changed it.
export function useLinkedFocusTask(): [ActiveFocusTask | null, (task: ActiveFocusTask | null) => void] {
  const [task, setTask] = useState<ActiveFocusTask | null>(() => loadActiveFocusTask());
  useEffect(() => {
    const reload = () => setTask(loadActiveFocusTask());
    const onStorage = (event: StorageEvent) => {
      if (event.key === POMODORO_ACTIVE_TASK_KEY || event.key === null) reload();
    };
    window.addEventListener('storage', onStorage);
    const stop = subscribePomodoroMessages(reload);
    return () => {
      window.removeEventListener('storage', onStorage);
      stop();
    };
  }, []);
  return [task, setTask];
}
