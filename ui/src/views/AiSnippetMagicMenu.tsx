import { placeholderView } from './Placeholder';

export default placeholderView('AI snippet creator', 'AiSnippetMagicMenu');
