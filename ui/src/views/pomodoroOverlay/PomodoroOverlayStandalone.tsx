import { placeholderView } from '../placeholder/Placeholder';

export default placeholderView('Pomodoro overlay', 'PomodoroOverlayStandalone');
