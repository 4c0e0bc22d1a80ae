import type { Translator } from '../../../i18n';
import type { InsertVariable } from '../types';

export interface VariablesToolbarProps {
  t: Translator;
  // The interface language picks the builder's first locale.
  language: string;
  insertVariable: InsertVariable;
  onOpenInspect: () => void;
}

// Placeholder until the toolbar is built.
export function VariablesToolbar({ t }: VariablesToolbarProps) {
  return <div className="variables-toolbar">{t('insert')}</div>;
}
