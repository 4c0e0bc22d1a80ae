import { placeholderView } from '../placeholder/Placeholder';

export default placeholderView('Speech recording overlay', 'SpeechRecordingOverlay');
