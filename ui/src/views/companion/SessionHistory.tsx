import { useCallback, useEffect, useState } from 'react';
import { dialog, invoke } from '../../bridge';
import { renderMarkdown } from '../../markdown';
import {
  getCachedCompanionSessions,
  getCachedSessionHistory,
  invalidateCompanionCache,
  prefetchCompanionSessions,
  prefetchSessionHistory,
} from '../../services/companionPreload';
import { playSound } from '../../services/sound';
import { useToast } from '../../services/toast';
import { sessionDate, splitUserMessage } from './historyMessage';
import { copyText } from '../../services/clipboard';

export interface CompanionSession {
  session_id: string;
  created_at: string;
  title: string;
  preview: string;
}

type HistoryPair = [string, string];

const asSessions = (value: unknown[] | undefined) => (value ?? []) as CompanionSession[];
const asPairs = (value: unknown[] | undefined) =>
  (value ?? []).filter((pair): pair is HistoryPair => Array.isArray(pair) && pair.length === 2);
const PREFETCHED_HISTORIES = 3;

function UserMessage({ content }: { content: string }) {
  const shown = splitUserMessage(content);
  return (
    <div className="companion-history-message user">
      {shown.promptName && <div className="companion-history-prompt">{shown.promptName}</div>}
      {shown.context && (
        <details className="companion-history-context">
          <summary>📎 Attached Context</summary>
          <pre>{shown.context}</pre>
        </details>
      )}
      <div className="companion-history-text">{renderMarkdown(shown.message)}</div>
    </div>
  );
}

function AnswerMessage({ content }: { content: string }) {
  const [copied, setCopied] = useState(false);
  const copy = async () => {
    try {
      await copyText(content);
    } catch {
      return;
    }
    setCopied(true);
    setTimeout(() => setCopied(false), 2000);
  };
  return (
    <div className="companion-history-message ai">
      <div className="companion-history-author">
        🤖 Tavrelo AI
        <button type="button" className="btn btn-ghost btn-sm" onClick={() => void copy()}>
          {copied ? '✓ Copied' : '📋 Copy'}
        </button>
      </div>
      <div className="companion-history-text">{renderMarkdown(content)}</div>
    </div>
  );
}

export function SessionHistory() {
  const { showToast } = useToast();
  const [sessions, setSessions] = useState<CompanionSession[]>(() => asSessions(getCachedCompanionSessions()));
  const [expanded, setExpanded] = useState<string | null>(null);
  const [history, setHistory] = useState<HistoryPair[]>([]);

  const load = useCallback(async (force: boolean) => {
    const list = asSessions(await prefetchCompanionSessions(force, force));
    setSessions(list);
    for (const session of list.slice(0, PREFETCHED_HISTORIES)) void prefetchSessionHistory(session.session_id);
  }, []);

  useEffect(() => {
    void load(false).catch(() => undefined);
  }, [load]);

  const refresh = async () => {
    try {
      await load(true);
      showToast('Sessions refreshed.', 'success');
    } catch (error) {
      showToast(String(error), 'error');
    }
  };

  const toggle = async (sessionId: string) => {
    if (expanded === sessionId) {
      setExpanded(null);
      return;
    }
    setExpanded(sessionId);
    setHistory(asPairs(getCachedSessionHistory(sessionId)));
    try {
      const fresh = asPairs(await prefetchSessionHistory(sessionId, true, true));
      setHistory((current) => (fresh.length > 0 || current.length === 0 ? fresh : current));
    } catch {
      showToast('Failed to load session details', 'error');
    }
  };

  const exportSession = async (sessionId: string) => {
    try {
      await invoke('export_companion_session_cmd', { sessionId });
      showToast('Exported session to Markdown file.', 'success');
    } catch {
      showToast('Failed to export session', 'error');
    }
  };

  const deleteSession = async (sessionId: string) => {
    playSound('error_001.ogg');
    const sure = await dialog
      .confirm('Are you sure you want to delete this session transcript?', { title: 'Tavrelo', kind: 'warning' })
      .catch(() => false);
    if (!sure) return;
    try {
      await invoke('clear_companion_chat_history_cmd', { sessionId });
      invalidateCompanionCache(sessionId);
      setSessions((current) => current.filter((session) => session.session_id !== sessionId));
      if (expanded === sessionId) setExpanded(null);
      playSound('drop_001.ogg');
      showToast('Session deleted.', 'success');
    } catch {
      showToast('Failed to delete session', 'error');
    }
  };

  return (
    <section className="companion-section">
      <div className="companion-section-head">
        <h2>Chatbot History</h2>
        <button type="button" className="btn btn-secondary btn-sm" onClick={() => void refresh()}>
          Refresh
        </button>
      </div>
      {sessions.length === 0 && <p className="companion-empty">No recent sessions found.</p>}
      <ul className="companion-sessions">
        {sessions.map((session) => (
          <li key={session.session_id} className="companion-session" data-session-id={session.session_id}>
            <div className="companion-session-row">
              <button type="button" className="companion-session-open" onClick={() => void toggle(session.session_id)}>
                <span className="companion-session-title">{session.title || session.preview}</span>
                <span className="companion-session-time">{sessionDate(session.created_at)?.toLocaleString() ?? ''}</span>
              </button>
              <button
                type="button"
                className="btn btn-ghost btn-sm"
                title="Export to Markdown"
                aria-label="Export to Markdown"
                onClick={() => void exportSession(session.session_id)}
              >
                ⬇️
              </button>
              <button
                type="button"
                className="btn btn-danger-ghost btn-sm"
                title="Delete session"
                aria-label="Delete session"
                onClick={() => void deleteSession(session.session_id)}
              >
                🗑️
              </button>
            </div>
            {expanded === session.session_id && (
              <div className="companion-session-history">
                {history.map(([role, content], index) =>
                  role === 'user' ? (
                    <UserMessage key={index} content={content} />
                  ) : (
                    <AnswerMessage key={index} content={content} />
                  ),
                )}
              </div>
            )}
          </li>
        ))}
      </ul>
    </section>
  );
}
