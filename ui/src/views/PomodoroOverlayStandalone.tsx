import { placeholderView } from './Placeholder';

export default placeholderView('Pomodoro overlay', 'PomodoroOverlayStandalone');
