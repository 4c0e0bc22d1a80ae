import { placeholderView } from './Placeholder';

export default placeholderView('Floating companion icon', 'FloatingIcon');
