import { placeholderView } from './Placeholder';

export default placeholderView('One-time-code menu', 'MfaMagicMenu');
