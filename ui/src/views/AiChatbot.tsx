import { placeholderView } from './Placeholder';

export default placeholderView('AI chat', 'AiChatbot');
