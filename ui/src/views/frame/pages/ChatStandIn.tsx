import { standInPage } from './standIn';

export default standInPage('AI Chat', 'chat');
