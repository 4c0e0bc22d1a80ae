import { standInPage } from './standIn';

export default standInPage('Audio', 'speech');
