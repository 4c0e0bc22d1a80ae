import { standInPage } from './standIn';

export default standInPage('Clipboard', 'clipboard');
