import { render } from '@testing-library/react';
import { useState, type ComponentType } from 'react';
import { vi } from 'vitest';
import { createTranslator, type Language } from '../../../i18n';
import { ToastProvider } from '../../../services/toast';
import type { ModelEntry, SectionProps, SettingsValues } from '../types';
import { DEFAULT_VALUES } from '../valueReads';

export { DEFAULT_VALUES };

// Renders one section the way the frame does: values in page state, update() merging patches,
// the texts in the language the values hold. `patches` records every update() call, so a test
// can tell page-state changes from commands.
export function renderSection(
  Section: ComponentType<SectionProps>,
  {
    values = {},
    language,
    models = [],
    ollamaOnline = false,
    reload = () => {},
  }: {
    values?: Partial<SettingsValues>;
    language?: Language;
    models?: readonly ModelEntry[];
    ollamaOnline?: boolean;
    reload?: () => void;
  } = {},
) {
  const patches: Partial<SettingsValues>[] = [];
  const onLanguageChange = vi.fn();
  let current: SettingsValues = { ...DEFAULT_VALUES, ...values, ...(language && { language }) };

  function Harness() {
    const [state, setState] = useState(current);
    const update = (patch: Partial<SettingsValues>) => {
      patches.push(patch);
      current = { ...current, ...patch };
      setState(current);
    };
    return (
      <Section
        t={createTranslator(state.language)}
        language={state.language}
        values={state}
        update={update}
        ollamaOnline={ollamaOnline}
        models={models}
        reload={reload}
        onLanguageChange={onLanguageChange}
      />
    );
  }

  const view = render(
    <ToastProvider>
      <Harness />
    </ToastProvider>,
  );
  return { ...view, patches, onLanguageChange, values: () => current };
}

export const toastText = () => document.querySelector('.toast')?.textContent ?? null;
export const toastKind = () => document.querySelector('.toast')?.className.replace('toast ', '') ?? null;
