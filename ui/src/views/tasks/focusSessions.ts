import { loadPomodoroSessions } from '../../services/pomodoro/pomodoroLog';

// Focus sessions per task id from the pomodoro session log.
export function focusSessionsByTask(): Map<string, number> {
  const counts = new Map<string, number>();
  for (const session of loadPomodoroSessions()) {
    if (session.phase !== 'work' || !session.focusTaskId) continue;
    counts.set(session.focusTaskId, (counts.get(session.focusTaskId) ?? 0) + 1);
  }
  return counts;
}
