import { useCallback } from 'react';
import { playSound } from '../../../services/sound';
import { useToast } from '../../../services/toast';
import { reportError } from '../../../utils/apiError';
import { useTimedMark } from '../../clipboardMenu/useTimedMark';
import type { SectionProps } from '../types';
import { TEMPLATE_VARIABLES } from './templateVariables';
import './sections.css';
import { copyText } from '../../../services/clipboard';

// A reference of the variables a snippet may hold; a click copies one. It stores nothing.
export default function TemplateVariablesSection({ t }: SectionProps) {
  const { showToast } = useToast();
  const copied = useTimedMark();
  const markCopied = copied.mark;

  const copy = useCallback(
    (form: string, index: number) => {
      playSound('click_001.ogg');
      copyText(form).then(
        () => markCopied(index),
        (error: unknown) => reportError(error, showToast, 'Failed to copy'),
      );
    },
    [markCopied, showToast],
  );

  return (
    <>
      <p className="settings-section-description">{t('variablesIntro')}</p>
      <ul className="template-variables">
        {TEMPLATE_VARIABLES.map(([form, descriptionKey], index) => (
          <li key={form}>
            <button
              type="button"
              className="template-variable-row"
              title={`Copy ${form}`}
              onClick={() => copy(form, index)}
            >
              <code className="template-variable-form">{form}</code>
              <span className="template-variable-description">{t(descriptionKey)}</span>
              <span className="template-variable-copied" aria-live="polite">
                {copied.marked === index ? '✓' : ''}
              </span>
            </button>
          </li>
        ))}
      </ul>
    </>
  );
}
