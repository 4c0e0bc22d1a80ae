import { render } from '@testing-library/react';
import type { ComponentType } from 'react';
import { vi } from 'vitest';
import { createTranslator } from '../../../i18n';
import { ToastProvider } from '../../../services/toast';
import type { SectionProps, SettingsValues } from '../types';
import { DEFAULT_VALUES } from '../valueReads';

// Renders one section as the frame does, with `update` applied to the values it shows.
export function renderSection(Section: ComponentType<SectionProps>, values: Partial<SettingsValues> = {}) {
  let current: SettingsValues = { ...DEFAULT_VALUES, ...values };
  const onLanguageChange = vi.fn();
  const update = vi.fn((patch: Partial<SettingsValues>) => {
    current = { ...current, ...patch };
    view.rerender(element());
  });
  const element = () => (
    <ToastProvider>
      <Section
        t={createTranslator(current.language)}
        language={current.language}
        values={current}
        update={update}
        ollamaOnline={false}
        models={[]}
        reload={vi.fn()}
        onLanguageChange={onLanguageChange}
      />
    </ToastProvider>
  );
  const view = render(element());
  return { update, onLanguageChange, values: () => current, unmount: view.unmount };
}

export const toastText = () => document.querySelector('.toast')?.textContent;
