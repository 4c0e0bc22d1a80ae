import { useState } from 'react';
import { Button } from '../../../components/Button';
import type { Translator } from '../../../i18n';
import '../../../styles/snippet-variables.css';
import type { InsertVariable } from '../types';
import { initialChoices } from './builderOptions';
import { DateTimeBuilder } from './DateTimeBuilder';
import type { DateTimeChoices } from './dateTimeText';
import { TOOLBAR_BUTTONS, type ToolbarAction } from './toolbarButtons';

export interface VariablesToolbarProps {
  t: Translator;
  // The interface language picks the builder's first locale.
  language: string;
  insertVariable: InsertVariable;
  onOpenInspect: () => void;
}

// The row of buttons above the snippet text that insert template variables at the caret.
export function VariablesToolbar({ t, language, insertVariable, onOpenInspect }: VariablesToolbarProps) {
  const [choices, setChoices] = useState<DateTimeChoices>(() => initialChoices(language));
  const [builderOpen, setBuilderOpen] = useState(false);

  const run = (action: ToolbarAction) => {
    if ('insert' in action) insertVariable(action.insert, undefined, action.caretBack);
    else if (action.open === 'dateTime') setBuilderOpen(true);
    else onOpenInspect();
  };

  return (
    <div className="variables-toolbar">
      <span className="variables-toolbar-heading">{t('insert')}</span>
      <div className="variables-toolbar-row" role="toolbar" aria-label={t('insert')}>
        {TOOLBAR_BUTTONS.map((button) => (
          <Button
            key={button.label}
            variant="ghost"
            size="sm"
            title={button.tooltip}
            // Keeps the focus, and with it the selection, in the text being edited.
            onMouseDown={(event) => event.preventDefault()}
            onClick={() => run(button.action)}
          >
            {button.label}
          </Button>
        ))}
      </div>
      {builderOpen && (
        <DateTimeBuilder
          t={t}
          choices={choices}
          onChange={setChoices}
          onInsert={(text) => {
            insertVariable(text, undefined, 0);
            setBuilderOpen(false);
          }}
          onClose={() => setBuilderOpen(false)}
        />
      )}
    </div>
  );
}
