import { standInPage } from './standIn';

export default standInPage('Statistics', 'statistics');
