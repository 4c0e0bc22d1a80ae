import { standInPage } from './standIn';

export default standInPage('Support', 'support');
