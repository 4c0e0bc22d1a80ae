import { placeholderView } from './Placeholder';

export default placeholderView('Main window', 'App');
