import type { MouseEvent, ReactNode } from 'react';
import { playSound } from '../../services/sound';
import type { SnippetSummary } from './types';

// The small buttons of a row or card. Each keeps its click from opening the snippet.

interface ControlButtonProps {
  title: string;
  className?: string;
  sound?: string;
  onPress: () => void;
  children: ReactNode;
}

export function ControlButton({ title, className = '', sound = 'click_001.ogg', onPress, children }: ControlButtonProps) {
  const onClick = (event: MouseEvent) => {
    event.stopPropagation();
    if (sound) playSound(sound);
    onPress();
  };
  return (
    <button type="button" className={`snippet-control ${className}`} title={title} aria-label={title} onClick={onClick}>
      {children}
    </button>
  );
}

export function EnableSwitch({ snippet, onToggle }: { snippet: SnippetSummary; onToggle: () => void }) {
  const title = snippet.enabled ? 'Enabled' : 'Disabled';
  return (
    <ControlButton title={title} className="enable-switch" onPress={onToggle}>
      {snippet.enabled ? '✅' : '⬜'}
    </ControlButton>
  );
}

export function BlurToggle({ blurred, notBlurredTitle, onToggle }: { blurred: boolean; notBlurredTitle: string; onToggle: () => void }) {
  return (
    <ControlButton title={blurred ? 'Unblur content' : notBlurredTitle} className="blur-toggle" onPress={onToggle}>
      {blurred ? '🔒' : '👁️'}
    </ControlButton>
  );
}

// The destructive button asks its own question; its sound comes with the question.
export function DeleteButton({ title, onDelete }: { title: string; onDelete: () => void }) {
  return (
    <ControlButton title={title} className="delete" sound="" onPress={onDelete}>
      🗑️
    </ControlButton>
  );
}
