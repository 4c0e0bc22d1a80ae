import { placeholderView } from './Placeholder';

export default placeholderView('Clipboard magic menu', 'ClipboardMagicMenu');
