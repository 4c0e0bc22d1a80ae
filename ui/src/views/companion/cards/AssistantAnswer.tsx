import { dialog } from '../../../bridge';
import { renderMarkdown, type Source } from '../../../markdown';
import { splitActionProposal } from './actionProposal';
import { ActionCard } from './ActionCard';
import { SnippetCard } from './SnippetCard';
import type { CardAttachment } from './snippetSave';
import { TaskCard } from './TaskCard';
import './cards.css';

const confirmReuse = (message: string) => dialog.confirm(message, { title: 'Tavrelo', kind: 'warning' });

// An assistant answer: Markdown around at most one action card, the first fenced JSON proposal.
export function AssistantAnswer({
  text,
  sources,
  attachment,
}: {
  text: string;
  sources?: Source[];
  attachment?: CardAttachment;
}) {
  const { before, proposal, after } = splitActionProposal(text);
  return (
    <div className="assistant-answer">
      {renderMarkdown(before, { sources })}
      {proposal?.kind === 'action' && <ActionCard data={proposal.data} confirmReuse={confirmReuse} />}
      {proposal?.kind === 'task' && <TaskCard data={proposal.data} />}
      {proposal?.kind === 'snippet' && (
        <SnippetCard data={proposal.data} attachment={attachment} confirmReuse={confirmReuse} />
      )}
      {renderMarkdown(after, { sources })}
    </div>
  );
}
