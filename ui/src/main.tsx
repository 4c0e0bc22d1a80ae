import './styles/index.css';
import { bootPage } from './app/boot';
import { applyDeferredStyleSheets } from './app/deferredStyleSheets';
import { registerModuleLoadRecovery } from './app/moduleRecovery';
import { loadAudioFeedbackPreference } from './services/sound';

// Before anything renders: the one-time read of the sound switch and the recovery from page
// modules that fail to load.
void loadAudioFeedbackPreference();
registerModuleLoadRecovery();
applyDeferredStyleSheets();
void bootPage();
