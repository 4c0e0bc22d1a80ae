import { standInPage } from './standIn';

export default standInPage('Search', 'search');
