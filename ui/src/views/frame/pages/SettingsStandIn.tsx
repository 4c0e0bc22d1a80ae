import { standInPage } from './standIn';

export default standInPage('Settings', 'settings');
