import { placeholderView } from './Placeholder';

export default placeholderView('Ghost-text suggestion', 'GhostTextOverlay');
