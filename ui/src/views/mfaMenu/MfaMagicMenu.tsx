import { placeholderView } from '../placeholder/Placeholder';

export default placeholderView('One-time-code menu', 'MfaMagicMenu');
