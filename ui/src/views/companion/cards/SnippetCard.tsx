import { useToast } from '../../../services/toast';
import type { Payload } from './actionProposal';
import { saveSnippetDraft, snippetDraft, type CardAttachment } from './snippetSave';
import { runButtonText, useCardRun } from './useCardRun';

export const SNIPPET_SAVED = '✅ Snippet saved!';

export function SnippetCard({
  data,
  attachment,
  confirmReuse,
}: {
  data: Payload;
  attachment?: CardAttachment;
  confirmReuse: (message: string) => Promise<boolean>;
}) {
  const { showToast } = useToast();
  const draft = snippetDraft(data);
  const { state, error, run } = useCardRun();

  const save = () =>
    run(async () => {
      const uuid = await saveSnippetDraft(draft, attachment, confirmReuse);
      if (uuid === null) return null;
      showToast(SNIPPET_SAVED, 'success');
      return SNIPPET_SAVED;
    });

  return (
    <div className="companion-card companion-card-snippet">
      <div className="companion-card-head">
        <span className="companion-card-title">📋 Generated Snippet</span>
        <code className="companion-card-badge">{draft.keyword}</code>
      </div>
      <dl className="companion-card-fields">
        <dt>Name</dt>
        <dd>{draft.name}</dd>
        {draft.description && (
          <>
            <dt>Description</dt>
            <dd>{draft.description}</dd>
          </>
        )}
        {draft.group && (
          <>
            <dt>Group</dt>
            <dd>{draft.group}</dd>
          </>
        )}
        {attachment && (
          <>
            <dt>Attachment</dt>
            <dd>{attachment.name}</dd>
          </>
        )}
      </dl>
      <pre className="companion-card-preview">{draft.text}</pre>
      {state === 'done' && <div className="companion-card-result">{SNIPPET_SAVED}</div>}
      {error && <div className="companion-card-error">Action failed: {error}</div>}
      <div className="companion-card-actions">
        <button type="button" className="btn btn-primary btn-sm" disabled={state !== 'idle'} onClick={() => void save()}>
          {runButtonText(state, '💾 Save Snippet')}
        </button>
      </div>
    </div>
  );
}
