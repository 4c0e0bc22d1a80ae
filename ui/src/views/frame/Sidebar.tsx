import type { Translator } from '../../i18n';
import { createHoverPreload, preloadRoute } from '../../services/preload';
import { playSound } from '../../services/sound';
import type { Theme } from '../../services/theme';
import { PAGES, type PageEntry, type PageId, type PageSection } from './pageTable';

// The sidebar: logo and version, the theme switch, the page entries by section and the local
// model server's status.

const SECTION_TITLES: Readonly<Record<PageSection, string>> = { main: 'Main', system: 'System' };

interface SidebarProps {
  page: PageId;
  onSelectPage: (page: PageId) => void;
  appVersion: string;
  theme: Theme;
  onToggleTheme: () => void;
  ollamaOnline: boolean;
  t: Translator;
}

function preloadFor(page: PageId) {
  return createHoverPreload(() => {
    void preloadRoute(page);
    if (page === 'companion') {
      void import('../../services/companionPreload').then((module) => module.preloadCompanionAudio());
    }
  });
}

// Built once: the handlers only start fetches, whatever the frame's state.
const HOVER_PRELOADS = Object.fromEntries(PAGES.map((entry) => [entry.id, preloadFor(entry.id)])) as Record<
  PageId,
  ReturnType<typeof createHoverPreload>
>;

interface NavItemProps {
  entry: PageEntry;
  active: boolean;
  onSelect: () => void;
  t: Translator;
}

function NavItem({ entry, active, onSelect, t }: NavItemProps) {
  return (
    <button
      type="button"
      className={active ? 'nav-item active' : 'nav-item'}
      aria-current={active ? 'page' : undefined}
      onClick={() => {
        playSound('pluck_001.ogg');
        onSelect();
      }}
      {...HOVER_PRELOADS[entry.id]}
    >
      <span className="nav-item-icon" aria-hidden="true">
        {entry.icon}
      </span>
      <span>{entry.label(t)}</span>
    </button>
  );
}

function ThemeSwitch({ theme, onToggle }: { theme: Theme; onToggle: () => void }) {
  const label = `Switch to ${theme === 'dark' ? 'light' : 'dark'} mode`;
  return (
    <button
      type="button"
      className="theme-toggle"
      aria-label={label}
      title={label}
      onClick={() => {
        playSound('glass_002.ogg');
        onToggle();
      }}
    >
      <span aria-hidden="true">{theme === 'dark' ? '☀️' : '🌙'}</span>
    </button>
  );
}

export function Sidebar({ page, onSelectPage, appVersion, theme, onToggleTheme, ollamaOnline, t }: SidebarProps) {
  const sections: PageSection[] = ['main', 'system'];
  return (
    <aside className="sidebar">
      <header className="sidebar-header">
        <div className="sidebar-logo-icon" aria-hidden="true">
          ⚡
        </div>
        <div className="sidebar-logo">
          <div className="sidebar-logo-text">Tavrelo</div>
          <div className="sidebar-logo-version">{appVersion}</div>
        </div>
        <ThemeSwitch theme={theme} onToggle={onToggleTheme} />
      </header>
      <nav className="sidebar-nav">
        {sections.map((section) => (
          <div key={section} className="nav-section">
            <div className="nav-section-title">{SECTION_TITLES[section]}</div>
            {PAGES.filter((entry) => entry.section === section).map((entry) => (
              <NavItem
                key={entry.id}
                entry={entry}
                active={entry.id === page}
                onSelect={() => onSelectPage(entry.id)}
                t={t}
              />
            ))}
          </div>
        ))}
      </nav>
      <footer className="sidebar-status">
        <span className={`status-dot ${ollamaOnline ? 'online' : 'offline'}`} />
        <span className="status-text">{`${t('ollama')}: ${t(ollamaOnline ? 'connected' : 'offline')}`}</span>
      </footer>
    </aside>
  );
}
