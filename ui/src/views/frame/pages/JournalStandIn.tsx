import { standInPage } from './standIn';

export default standInPage('Journal', 'journal');
