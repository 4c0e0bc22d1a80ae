import { placeholderView } from '../placeholder/Placeholder';

export default placeholderView('Tasks menu', 'MagicMenuTasks');
