import { standInPage } from './standIn';

export default standInPage('AI Companion', 'companion');
