import { useEffect, useMemo, useState, type KeyboardEvent } from 'react';
import { getCurrentWindow, invoke } from '../../bridge';
import { getCachedCompanionPrompts, prefetchCompanionPrompts, prefetchSessionHistory } from '../../services/companionPreload';
import { openCompanionSettings, showCompanionChat } from '../../services/companionWindows';
import { playSound } from '../../services/sound';
import { sessionDate } from './historyMessage';
import type { CompanionSession } from './SessionHistory';
import {
  filterPrompts,
  promptWithKeyword,
  resumeSession,
  toCompanionPrompt,
  triggerPrompt,
  type CompanionPrompt,
} from './sidebarPrompts';
import './floating.css';

const RECENT_SESSIONS = 5;
const EMPTY_PROMPTS =
  'No prompt snippets found. Create one with #{ai:prompt} in a snippet or group it under AI Companion.';

const sessionLabel = (session: CompanionSession) => `💬 ${session.title || session.preview || 'Untitled Session'}`;

const sessionDay = (text: string) => sessionDate(text)?.toLocaleDateString() ?? '';

export default function FloatingSidebar() {
  const [prompts, setPrompts] = useState<CompanionPrompt[]>(() =>
    (getCachedCompanionPrompts() ?? []).map(toCompanionPrompt),
  );
  const [sessions, setSessions] = useState<CompanionSession[]>([]);
  const [query, setQuery] = useState('');
  const [pinned, setPinned] = useState(true);

  useEffect(() => {
    let active = true;
    void prefetchCompanionPrompts().then((records) => active && setPrompts(records.map(toCompanionPrompt)));
    invoke<CompanionSession[]>('get_ai_companion_sessions_cmd').then(
      (list) => active && setSessions(Array.isArray(list) ? list.slice(0, RECENT_SESSIONS) : []),
      (error: unknown) => console.warn('Failed to load companion sessions:', error),
    );
    return () => {
      active = false;
    };
  }, []);

  const shown = useMemo(() => filterPrompts(prompts, query), [prompts, query]);
  const close = () => void getCurrentWindow().close().catch(() => undefined);

  const onSearchKey = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key !== 'Enter') return;
    const prompt = promptWithKeyword(prompts, query);
    if (prompt) void runPrompt(prompt);
  };

  const runPrompt = async (prompt: CompanionPrompt) => {
    playSound('open_001.ogg');
    await triggerPrompt(prompt);
  };

  const togglePin = () => {
    const next = !pinned;
    setPinned(next);
    playSound('toggle_001.ogg');
    // The framework may refuse the change; the sidebar stays usable either way.
    void getCurrentWindow().setAlwaysOnTop(next).catch(() => undefined);
  };

  return (
    <div className="floating-sidebar" data-view="FloatingSidebar">
      <header className="floating-sidebar-head">
        <h1>AI Companion</h1>
        <button type="button" className="btn btn-ghost btn-sm" title={pinned ? 'Unpin Window' : 'Pin Window'} aria-label={pinned ? 'Unpin Window' : 'Pin Window'} onClick={togglePin}>
          {pinned ? '📌' : '📍'}
        </button>
        <button
          type="button"
          className="btn btn-ghost btn-sm"
          title="Open AI Companion Settings"
          aria-label="Open AI Companion Settings"
          onClick={() => void openCompanionSettings().then(close)}
        >
          ⚙️
        </button>
        <button type="button" className="btn btn-ghost btn-sm" title="Close Sidebar" aria-label="Close Sidebar" onClick={close}>
          ✕
        </button>
      </header>
      <input
        className="floating-sidebar-search"
        placeholder="Search prompts or type keyword..."
        value={query}
        autoFocus
        onChange={(event) => setQuery(event.target.value)}
        onKeyDown={onSearchKey}
      />
      <div className="floating-sidebar-body">
        {shown.length === 0 && <p className="floating-sidebar-empty">{EMPTY_PROMPTS}</p>}
        {shown.map((prompt, index) => (
          <button key={`${prompt.keyword}-${index}`} type="button" className="floating-sidebar-item" onClick={() => void runPrompt(prompt)}>
            <span>{prompt.name || prompt.keyword}</span>
            {prompt.keyword && <small>{prompt.keyword}</small>}
          </button>
        ))}
        <h2>Recent Chat Sessions</h2>
        {sessions.map((session) => (
          <button
            key={session.session_id}
            type="button"
            className="floating-sidebar-item"
            onMouseEnter={() => void prefetchSessionHistory(session.session_id)}
            onClick={() => void resumeSession(session.session_id)}
          >
            <span>{sessionLabel(session)}</span>
            <small>{sessionDay(session.created_at)}</small>
          </button>
        ))}
      </div>
      <footer className="floating-sidebar-foot">
        <span>
          Shortcut: <kbd>Alt + Space</kbd>
        </span>
        <button
          type="button"
          className="btn btn-ghost btn-sm"
          onClick={() => void showCompanionChat().then(close)}
        >
          Open Full View ↗
        </button>
      </footer>
    </div>
  );
}
