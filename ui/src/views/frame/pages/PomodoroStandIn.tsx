import { standInPage } from './standIn';

export default standInPage('Pomodoro', 'pomodoro');
