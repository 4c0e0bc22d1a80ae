import { useEffect, useState } from 'react';
import { loadDateLocale } from './dateLibrary';
import { previewDateTime } from './datePreview';
import { formatBreaksVariable, type DateTimeChoices } from './dateTimeText';

export const INVALID_FORMAT = 'Invalid format';

// The preview for the current choices, recomputed on every change once the date library and the
// chosen locale are loaded; null until the first one is ready. A format that would break the
// variable is shown as invalid, since Insert does not write it.
export function useDateTimePreview(choices: DateTimeChoices): string | null {
  const [preview, setPreview] = useState<string | null>(null);

  useEffect(() => {
    let current = true;
    loadDateLocale(choices.locale).then(
      (dayjs) => {
        if (!current) return;
        try {
          setPreview(previewDateTime(dayjs, choices, Date.now()));
        } catch {
          setPreview(INVALID_FORMAT);
        }
      },
      () => {
        if (current) setPreview(INVALID_FORMAT);
      },
    );
    return () => {
      current = false;
    };
  }, [choices]);

  return formatBreaksVariable(choices.format) ? INVALID_FORMAT : preview;
}
