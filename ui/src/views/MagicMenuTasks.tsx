import { placeholderView } from './Placeholder';

export default placeholderView('Tasks menu', 'MagicMenuTasks');
