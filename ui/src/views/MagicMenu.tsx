import { placeholderView } from './Placeholder';

export default placeholderView('Snippet magic menu', 'MagicMenu');
