import { standInPage } from './standIn';

export default standInPage('Vault', 'mfa');
