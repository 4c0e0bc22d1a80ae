import { standInPage } from './standIn';

export default standInPage('References', 'references');
