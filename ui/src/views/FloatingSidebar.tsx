import { placeholderView } from './Placeholder';

export default placeholderView('Floating companion sidebar', 'FloatingSidebar');
