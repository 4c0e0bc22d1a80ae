import { render } from '@testing-library/react';
import { useState, type ComponentType } from 'react';
import { createTranslator, type Language } from '../../../../i18n';
import { ToastProvider } from '../../../../services/toast';
import type { SectionProps, SettingsValues } from '../../types';

export const DEFAULT_VALUES: SettingsValues = {
  language: 'en',
  audio_feedback: true,
  sound_theme: 'default',
  shortcut_magic_menu: 'Ctrl+[',
  shortcut_clipboard_menu: 'Ctrl+]',
  shortcut_ai_creator_menu: 'Ctrl+Shift+Space',
  shortcut_downloads_menu: 'Ctrl+Shift+D',
  shortcut_mfa_menu: 'Ctrl+Shift+M',
  shortcut_tasks_menu: 'Alt+D',
  shortcut_generate_password: 'Ctrl+Alt+P',
  clipboard_retention: '7 days',
  blur_enabled: false,
  recommendations_enabled: true,
  allow_secure_input_expansion: false,
  keyboard_hook_active: true,
  notifications_enabled: true,
  hardware_acceleration: true,
  auto_startup: false,
  auto_update_enabled: true,
};

// Renders a section the way the frame does: values in page state, update() merging patches.
// `patches` records every update() call, so a test can tell page-state changes from commands.
export function renderSection(
  Section: ComponentType<SectionProps>,
  { values = {}, language = 'en' }: { values?: Partial<SettingsValues>; language?: Language } = {},
) {
  const patches: Partial<SettingsValues>[] = [];
  let current: SettingsValues = { ...DEFAULT_VALUES, ...values, language };

  function Harness() {
    const [state, setState] = useState(current);
    const update = (patch: Partial<SettingsValues>) => {
      patches.push(patch);
      setState((previous) => (current = { ...previous, ...patch }));
    };
    return (
      <Section
        t={createTranslator(language)}
        language={language}
        values={state}
        update={update}
        ollamaOnline={false}
        models={[]}
        reload={() => {}}
        onLanguageChange={() => {}}
      />
    );
  }

  const view = render(
    <ToastProvider>
      <Harness />
    </ToastProvider>,
  );
  return { ...view, patches, values: () => current };
}

export const toastText = () => document.querySelector('.toast')?.textContent ?? null;
export const toastKind = () => document.querySelector('.toast')?.className.replace('toast ', '') ?? null;
