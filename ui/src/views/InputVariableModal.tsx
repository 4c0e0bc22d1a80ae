import { placeholderView } from './Placeholder';

export default placeholderView('Input form', 'InputVariableModal');
