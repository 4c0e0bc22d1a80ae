import { useEffect, type KeyboardEvent } from 'react';
import { useEvictionSafety } from '../../services/useEvictionSafety';
import { useToast } from '../../services/toast';
import { useAutosizeTextarea } from '../../utils/hooks';
import { AttachmentChips } from './AttachmentChips';
import { EditForm, GeneratingPanel, InitialPanel } from './CreatorPanels';
import { useAiCreator, type AiCreator } from './useAiCreator';
import { useAttachmentIntake } from './useAttachmentIntake';
import { useCreatorWindowEvents } from './useCreatorWindowEvents';
import './aiCreator.css';

const WINDOW_LABEL = 'ai-creator-menu';
const PROMPT_MAX_HEIGHT_PX = 120;

// A hidden creator may be closed for good only while it holds nothing the user would lose.
function useCreatorEvictionSafety({ phase, dirty, attachments, saving }: AiCreator) {
  useEvictionSafety({
    label: WINDOW_LABEL,
    ready: true,
    contributions: {
      'ai-draft': { dirty },
      'ai-generation': { busy: phase === 'generating', dirty: phase === 'editing' },
      'ai-attachments': { pending: attachments.length > 0 },
      'ai-save': { pending: saving },
    },
  });
}

export default function AiSnippetMagicMenu() {
  const { showToast } = useToast();
  const creator = useAiCreator(showToast);
  const { phase, form, attachments, setField, loadGroups, close, submit } = creator;
  const intake = useAttachmentIntake(phase === 'initial', creator.addAttachments, showToast);
  const { textareaRef, handleTextareaInput } = useAutosizeTextarea(form.prompt, PROMPT_MAX_HEIGHT_PX);

  useCreatorEvictionSafety(creator);
  useCreatorWindowEvents(textareaRef, {
    onFocused: () => void loadGroups(),
    onDesktopDrag: intake.onDesktopDrag,
    onEscape: () => void close(),
  });

  useEffect(() => {
    void loadGroups();
  }, [loadGroups]);

  const onRootKeyDown = (event: KeyboardEvent) => {
    if (event.key !== 'Escape') return;
    event.stopPropagation();
    void close();
  };

  const onPromptKeyDown = (event: KeyboardEvent<HTMLTextAreaElement>) => {
    if (event.key !== 'Enter' || event.shiftKey || phase !== 'initial') return;
    event.preventDefault();
    void submit();
  };

  return (
    <div
      className="magic-menu-root"
      data-view="AiSnippetMagicMenu"
      onKeyDown={onRootKeyDown}
      {...intake.dropHandlers}
    >
      <div className="magic-menu-window ai-creator-window">
        <div className="magic-menu-search">
          <span className="magic-menu-icon" aria-hidden="true">
            ✨
          </span>
          <textarea
            id="ai-creator-menu-search-input"
            ref={textareaRef}
            className="magic-menu-input"
            rows={1}
            autoFocus
            disabled={phase !== 'initial'}
            placeholder="Type your snippet text and press Enter to generate metadata…"
            value={form.prompt}
            onChange={(event) => setField('prompt', event.target.value)}
            onInput={handleTextareaInput}
            onKeyDown={onPromptKeyDown}
          />
        </div>
        <AttachmentChips attachments={attachments} onRemove={creator.removeAttachment} />
        <div className="magic-menu-results">
          {phase === 'initial' && <InitialPanel />}
          {phase === 'generating' && <GeneratingPanel />}
          {phase === 'editing' && (
            <EditForm
              form={form}
              groups={creator.groups}
              saving={creator.saving}
              setField={setField}
              onDiscard={creator.reset}
              onSave={() => void creator.save()}
            />
          )}
        </div>
        <div className="magic-menu-footer">
          {phase === 'initial' ? '⏎ Generate • Shift+⏎ New Line • Drag & drop files • Esc Close' : 'Esc Close'}
        </div>
        {intake.dragOver && phase === 'initial' && (
          <div className="ai-creator-drop-overlay">
            <span aria-hidden="true">📥</span>
            <p>Drop attachments here</p>
          </div>
        )}
      </div>
    </div>
  );
}
