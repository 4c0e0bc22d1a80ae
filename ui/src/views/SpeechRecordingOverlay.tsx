import { placeholderView } from './Placeholder';

export default placeholderView('Speech recording overlay', 'SpeechRecordingOverlay');
