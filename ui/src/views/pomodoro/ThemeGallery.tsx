import { useState, type ChangeEvent, type KeyboardEvent } from 'react';
import type { PomodoroTheme, PomodoroThemeColors } from '../../services/pomodoro/pomodoroStorage';
import {
  CUSTOM_THEME_DEFAULT_COLORS,
  CUSTOM_THEME_DESCRIPTION,
  CUSTOM_THEME_ID,
  CUSTOM_THEME_NAME,
  INVALID_THEME_FILE,
  POMODORO_THEMES,
  readImportedTheme,
  themeExport,
} from '../../services/pomodoro/pomodoroThemes';
import { saveTextAsDownload } from '../../utils/download';

type Filter = 'all' | 'dark' | 'light' | 'custom';

const EDITABLE: { key: keyof PomodoroThemeColors; label: string }[] = [
  { key: 'accentWork', label: 'Focus accent' },
  { key: 'accentShortBreak', label: 'Short break accent' },
  { key: 'accentLongBreak', label: 'Long break accent' },
  { key: 'bgPrimary', label: 'Background base' },
  { key: 'bgSurface', label: 'Card / surface' },
  { key: 'textPrimary', label: 'Main text' },
];

interface ThemeGalleryProps {
  activeId: string;
  custom: PomodoroTheme | undefined;
  active: PomodoroTheme;
  onChoose: (themeId: string, custom?: PomodoroTheme) => void;
  onClose: () => void;
}

const onChooseKey = (choose: () => void) => (event: KeyboardEvent) => {
  if (event.key !== 'Enter' && event.key !== ' ') return;
  event.preventDefault();
  event.stopPropagation();
  choose();
};

function Swatches({ colors }: { colors: PomodoroThemeColors }) {
  return (
    <span className="pomo-theme-swatches">
      {[colors.accentWork, colors.accentShortBreak, colors.accentLongBreak, colors.bgSurface].map((colour, index) => (
        <span key={index} className="pomo-theme-swatch" style={{ background: colour }} />
      ))}
    </span>
  );
}

function CustomEditor({ start, onApply, onCancel }: { start: PomodoroThemeColors; onApply: (colors: PomodoroThemeColors) => void; onCancel: () => void }) {
  const [colors, setColors] = useState(start);
  return (
    <div className="pomo-theme-editor" role="group" aria-label="Customize Theme Colors">
      <h4>Customize Theme Colors</h4>
      {EDITABLE.map(({ key, label }) => (
        <label key={key} className="pomo-theme-editor-field">
          {label}
          <input type="color" value={colors[key]} onChange={(event) => setColors({ ...colors, [key]: event.target.value })} />
        </label>
      ))}
      <div className="pomodoro-modal-buttons">
        <button type="button" onClick={onCancel}>
          Cancel
        </button>
        <button type="button" className="primary" onClick={() => onApply(colors)}>
          Apply Custom Theme
        </button>
      </div>
    </div>
  );
}

export function ThemeGallery({ activeId, custom, active, onChoose, onClose }: ThemeGalleryProps) {
  const [filter, setFilter] = useState<Filter>('all');
  const [editing, setEditing] = useState(false);
  const dark = POMODORO_THEMES.filter((theme) => theme.isDark);
  const light = POMODORO_THEMES.filter((theme) => !theme.isDark);
  const shown = filter === 'dark' ? dark : filter === 'light' ? light : filter === 'all' ? POMODORO_THEMES : [];

  const chooseCustom = () => (custom ? onChoose(CUSTOM_THEME_ID, custom) : setEditing(true));
  const applyCustom = (colors: PomodoroThemeColors) => {
    onChoose(CUSTOM_THEME_ID, { id: CUSTOM_THEME_ID, name: CUSTOM_THEME_NAME, description: CUSTOM_THEME_DESCRIPTION, isDark: true, colors });
    setEditing(false);
  };
  const importFile = async (event: ChangeEvent<HTMLInputElement>) => {
    const file = event.target.files?.[0];
    event.target.value = '';
    if (!file) return;
    const outcome = readImportedTheme(await file.text());
    if (outcome.kind === 'invalid') window.alert(INVALID_THEME_FILE);
    else if (outcome.kind === 'theme') onChoose(CUSTOM_THEME_ID, outcome.theme);
  };

  const tabs: { id: Filter; label: string }[] = [
    { id: 'all', label: `All (${POMODORO_THEMES.length})` },
    { id: 'dark', label: `🌙 Dark (${dark.length})` },
    { id: 'light', label: `☀️ Light (${light.length})` },
    { id: 'custom', label: '🎨 Custom' },
  ];
  return (
    <div className="pomodoro-modal-backdrop" onClick={onClose}>
      <div
        className="pomodoro-modal pomo-theme-gallery"
        role="dialog"
        aria-label="Pomodoro Theme Gallery"
        onClick={(event) => event.stopPropagation()}
      >
        <h3>{`Pomodoro Theme Gallery (${POMODORO_THEMES.length}+)`}</h3>
        <div className="pomo-tabs" role="tablist">
          {tabs.map((tab) => (
            <button type="button" role="tab" key={tab.id} aria-selected={filter === tab.id} onClick={() => setFilter(tab.id)}>
              {tab.label}
            </button>
          ))}
        </div>
        <div className="pomo-theme-grid">
          {(filter === 'all' || filter === 'custom') && (
            <div
              role="button"
              tabIndex={0}
              className={`pomo-theme-card custom${activeId === CUSTOM_THEME_ID ? ' active' : ''}`}
              aria-pressed={activeId === CUSTOM_THEME_ID}
              onClick={chooseCustom}
              onKeyDown={onChooseKey(chooseCustom)}
            >
              <span className="pomo-theme-name">{CUSTOM_THEME_NAME}</span>
              <span className="pomo-theme-description">{custom ? custom.description : CUSTOM_THEME_DESCRIPTION}</span>
              {activeId === CUSTOM_THEME_ID && <span className="pomo-theme-check">✓</span>}
              <Swatches colors={custom?.colors ?? CUSTOM_THEME_DEFAULT_COLORS} />
              <button
                type="button"
                className="pomo-theme-edit"
                onClick={(event) => {
                  event.stopPropagation();
                  setEditing(true);
                }}
              >
                Edit Palette
              </button>
            </div>
          )}
          {shown.map((theme) => (
            <div
              role="button"
              tabIndex={0}
              key={theme.id}
              className={`pomo-theme-card${theme.id === activeId ? ' active' : ''}`}
              aria-pressed={theme.id === activeId}
              data-theme-id={theme.id}
              onClick={() => onChoose(theme.id)}
              onKeyDown={onChooseKey(() => onChoose(theme.id))}
            >
              <span className="pomo-theme-name">{theme.name}</span>
              <span className="pomo-theme-description">{theme.description}</span>
              {theme.id === activeId && <span className="pomo-theme-check">✓</span>}
              <Swatches colors={theme.colors} />
            </div>
          ))}
        </div>
        {editing && (
          <CustomEditor start={custom?.colors ?? CUSTOM_THEME_DEFAULT_COLORS} onApply={applyCustom} onCancel={() => setEditing(false)} />
        )}
        <div className="pomodoro-modal-buttons">
          <label className="pomo-theme-import">
            Import Theme JSON
            <input type="file" accept=".json,application/json" aria-label="Import Theme JSON" onChange={(event) => void importFile(event)} />
          </label>
          <button
            type="button"
            onClick={() => {
              const file = themeExport(active);
              saveTextAsDownload(file.text, file.fileName);
            }}
          >
            Export Active Theme
          </button>
        </div>
      </div>
    </div>
  );
}
