import { act, fireEvent, render, screen } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import type { Language } from '../../i18n';
import { ToastProvider } from '../../services/toast';

vi.mock('../../bridge', async () => {
  const double = await import('../../test/bridgeDouble');
  return { ...double, getVersion: () => double.invoke('plugin:app|version') };
});
vi.mock('../../services/sound', () => ({ playSound: vi.fn(), setAudioFeedbackEnabled: vi.fn() }));
const bridge = await import('../../test/bridgeDouble');
const sound = await import('../../services/sound');
const { default: SettingsPanel } = await import('./SettingsPanel');

const HEADINGS = {
  shortcuts: ['⌨️ Text Expander Engine', '⌨️ Global Shortcuts', '📋 Template Variables'],
  general: [' Interface Language', '⚡ Performance'],
  audio: ['🔊 Audio'],
  ai: [
    '🤖 AI Configuration',
    '🛠️ Advanced Model Settings',
    '✨ Smart Shorthand',
    '🧠 Memory Management',
    ' Web Search Grounding',
    '🔎 Semantic Search',
    '💡 Ollama Tips',
  ],
  sync: ['📋 Clipboard History', ' Downloads Magic Menu', ' Offline-First Team Sync (P2P LAN)', ' Telegram Sync'],
  system: ['💾 Backup & Restore', '🚀 Application Updates', ' System Diagnostics', 'ℹ️ About'],
};
const EVERY_HEADING = Object.values(HEADINGS).flat();

let stored: Record<string, string | null>;
let onLanguageChange: ReturnType<typeof vi.fn<(language: Language) => void>>;

function answerProgram() {
  bridge.answer('get_preference', ({ key }) => stored[String(key)] ?? null);
  bridge.answer('set_preference', ({ key, value }) => {
    stored[String(key)] = String(value);
    return null;
  });
  for (const command of ['is_blur_enabled', 'is_auto_startup_enabled']) bridge.answer(command, () => false);
  for (const command of ['is_keyboard_hook_active', 'is_notifications_enabled']) bridge.answer(command, () => true);
  bridge.answer('ollama_refresh_models', () => []);
  bridge.answer('refresh_global_shortcuts', () => null);
  bridge.answer('speech_get_system_ram_status', () => ({ percentage: 50, total_gb: 16, used_gb: 8, is_throttled: false }));
  bridge.answer('plugin:app|version', () => '1.2.3');
}

async function openPanel() {
  const view = render(
    <ToastProvider>
      <SettingsPanel ollamaOnline={true} onLanguageChange={onLanguageChange} />
    </ToastProvider>,
  );
  await act(async () => {
    await new Promise((resolve) => setTimeout(resolve, 20));
  });
  return view;
}

// The headings shown: a group not shown stays in the page, hidden.
const headings = () =>
  [...document.querySelectorAll<HTMLElement>('.settings-group')]
    .filter((group) => group.style.display !== 'none')
    .flatMap((group) => [...group.querySelectorAll('.settings-section h3')].map((heading) => heading.textContent));
const shownSections = () =>
  [...document.querySelectorAll<HTMLElement>('.settings-group')]
    .filter((group) => group.style.display !== 'none')
    .flatMap((group) => [...group.querySelectorAll<HTMLElement>('.settings-section')])
    .filter((section) => !section.hidden);
const shownHeadings = () => shownSections().map((section) => section.querySelector('h3')?.textContent);
const toastText = () => document.querySelector('.toast')?.textContent;
const writtenKeys = () => bridge.callsOf('set_preference').map((args) => args.key);
const save = () => act(async () => fireEvent.click(screen.getByTestId('settings-save')));

beforeEach(() => {
  bridge.resetBridgeDouble();
  stored = {};
  onLanguageChange = vi.fn<(language: Language) => void>();
  answerProgram();
  vi.spyOn(console, 'error').mockImplementation(() => undefined);
});

describe('SettingsPanel tabs and search', () => {
  it('opens on "All" with every section in body order, and shows a tab\'s sections alone', async () => {
    await openPanel();
    expect(headings()).toEqual(EVERY_HEADING);
    expect(screen.getByRole('tab', { name: 'All' }).className).toBe('btn btn-primary settings-tab');

    for (const [tab, label] of [
      ['general', 'General & Desktop'],
      ['shortcuts', 'Expansion & Shortcuts'],
      ['ai', 'AI & Models'],
      ['audio', 'Audio & Voice'],
      ['sync', 'Sync & Clipboard'],
      ['system', 'System & Diagnostics'],
    ] as const) {
      fireEvent.click(screen.getByRole('tab', { name: label }));
      expect(headings()).toEqual(HEADINGS[tab]);
      expect(screen.getByRole('tab', { name: label }).className).toBe('btn btn-primary settings-tab');
    }
    expect(sound.playSound).toHaveBeenLastCalledWith('click_001.ogg');
  });

  it('filters every tab\'s sections by a search, shows the tab again once cleared, and ignores white space', async () => {
    await openPanel();
    fireEvent.click(screen.getByRole('tab', { name: 'General & Desktop' }));
    const search = document.getElementById('settings-search-input') as HTMLInputElement;
    expect(search.placeholder).toBe('Search settings...');

    // A search looks through every tab and leaves the sections that mention it.
    fireEvent.change(search, { target: { value: ' TELEGRAM ' } });
    expect(shownHeadings().length).toBeGreaterThan(0);
    expect(shownHeadings().length).toBeLessThan(EVERY_HEADING.length);
    for (const section of shownSections()) expect(section.textContent?.toLowerCase()).toContain('telegram');
    fireEvent.change(search, { target: { value: 'backup' } });
    expect(shownHeadings().some((heading) => /backup/i.test(heading ?? ''))).toBe(true);
    expect(shownHeadings()).not.toContain(HEADINGS.general[0]);
    fireEvent.change(search, { target: { value: '   ' } });
    expect(headings()).toEqual(HEADINGS.general);
    fireEvent.change(search, { target: { value: '' } });
    expect(headings()).toEqual(HEADINGS.general);
    expect(screen.getByRole('tab', { name: 'General & Desktop' }).getAttribute('aria-selected')).toBe('true');
  });

  it('takes its language from the stored preference and changes page and main window on a pick', async () => {
    stored.language = 'id';
    await openPanel();
    expect(screen.getByRole('heading', { level: 1 }).textContent).toBe('⚙️ Pengaturan');
    expect(screen.getByText('Bahasa tampilan antarmuka Tavrelo')).toBeTruthy();

    await act(async () => fireEvent.change(screen.getByTestId('interface-language'), { target: { value: 'en' } }));
    expect(screen.getByRole('heading', { level: 1 }).textContent).toBe('⚙️ Settings');
    expect(screen.getByText('Application display and interface language')).toBeTruthy();
    expect(onLanguageChange).toHaveBeenCalledWith('en');
    expect(stored.language).toBe('en');
  });
});

describe('SettingsPanel Save', () => {
  it('writes only the values read or changed, then refreshes and says so', async () => {
    stored.shortcut_magic_menu = 'Ctrl+Shift+K';
    bridge.answer('get_preference', ({ key }) => {
      if (key === 'shortcut_mfa_menu') throw 'database locked';
      if (key === 'clipboard_retention') return new Promise(() => undefined); // never answers
      return stored[String(key)] ?? null;
    });
    await openPanel();
    await save();

    expect(writtenKeys()).toEqual([
      'ollama_url',
      'text_model',
      'embed_model',
      'smart_shorthand_model',
      'language',
      'shortcut_magic_menu',
      'shortcut_clipboard_menu',
      'shortcut_ai_creator_menu',
      'shortcut_downloads_menu',
      'shortcut_tasks_menu',
      'shortcut_generate_password',
      'recommendations_enabled',
      'auto_update_enabled',
    ]);
    expect(stored.shortcut_magic_menu).toBe('Ctrl+Shift+K');
    expect(stored.shortcut_tasks_menu).toBe('Alt+D');
    expect(stored.recommendations_enabled).toBe('true');
    expect(bridge.invoke.mock.calls.at(-1)?.[0]).toBe('refresh_global_shortcuts');
    expect(toastText()).toBe('Settings saved');
    expect(sound.playSound).toHaveBeenLastCalledWith('confirmation_001.ogg');
  });

  it('writes a value changed on the page even though its read failed', async () => {
    bridge.answer('get_preference', ({ key }) => {
      if (key === 'language') throw 'database locked';
      return null;
    });
    await openPanel();
    await save();
    expect(writtenKeys()).not.toContain('language');

    await act(async () => fireEvent.change(screen.getByTestId('interface-language'), { target: { value: 'id' } }));
    bridge.invoke.mockClear();
    await save();
    expect(bridge.callsOf('set_preference').filter((args) => args.key === 'language')).toEqual([{ key: 'language', value: 'id' }]);
  });

  it('shows the failure of a write and sends nothing after it', async () => {
    await openPanel();
    bridge.answer('set_preference', ({ key }) => {
      if (key === 'clipboard_retention') throw 'disk full';
      return null;
    });
    await save();
    expect(toastText()).toBe('Failed to save settings: disk full');
    expect(writtenKeys().at(-1)).toBe('clipboard_retention');
    expect(bridge.callsOf('refresh_global_shortcuts')).toEqual([]);
  });
});
