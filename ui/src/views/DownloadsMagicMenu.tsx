import { placeholderView } from './Placeholder';

export default placeholderView('Downloads magic menu', 'DownloadsMagicMenu');
