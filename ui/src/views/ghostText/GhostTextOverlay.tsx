import { useEffect, useRef } from 'react';
import { invoke } from '../../bridge';
import { useToast } from '../../services/toast';
import { reportError } from '../../utils/apiError';
import { ghostKeyAction } from './ghostKeys';
import { useGhostSuggestion } from './useGhostSuggestion';
import './ghostText.css';
import { copyText } from '../../services/clipboard';

export const GHOST_HINT = 'Tab accept · Enter copy · Esc dismiss';

// The snippet proposed for the word being typed. Its keys work only while this window has the
// keyboard, which the program never gives it on its own.
export default function GhostTextOverlay() {
  const { showToast } = useToast();
  const [suggestion, clear] = useGhostSuggestion();
  const current = useRef(suggestion);
  current.current = suggestion;

  useEffect(() => {
    const onKeyDown = (event: KeyboardEvent) => {
      const shown = current.current;
      const action = ghostKeyAction(event.key, shown !== null, Boolean(shown?.text));
      if (!action || !shown) return;
      event.preventDefault();
      event.stopPropagation();
      if (action === 'accept' && shown.uuid) {
        invoke('accept_ghost_text').catch((error: unknown) => reportError(error, showToast, 'Accept ghost text'));
      } else if (action === 'dismiss') {
        invoke('dismiss_ghost_text').catch((error: unknown) => reportError(error, showToast, 'Dismiss ghost text'));
      } else if (action === 'copy') {
        copyText(shown.text).catch((error: unknown) => reportError(error, showToast, 'Copy ghost suggestion'));
      }
      clear();
    };
    window.addEventListener('keydown', onKeyDown, true);
    return () => window.removeEventListener('keydown', onKeyDown, true);
  }, [clear, showToast]);

  // An empty marker while nothing is proposed: the window is there, only its pill is not.
  if (!suggestion?.text) return <div data-view="GhostTextOverlay" />;
  return (
    <div className="ghost-text-root" data-view="GhostTextOverlay">
      <span className="ghost-text-pill">AI Suggestion</span>
      <span className="ghost-text-suggestion" title={suggestion.text}>
        {suggestion.text}
      </span>
      <span className="ghost-text-hint">{GHOST_HINT}</span>
    </div>
  );
}
