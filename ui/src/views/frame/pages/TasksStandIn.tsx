import { standInPage } from './standIn';

export default standInPage('Tasks', 'tasks');
