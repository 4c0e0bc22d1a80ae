import type { KeyboardEvent } from 'react';
import type { InputFieldSpec } from './usePendingSession';

interface Props {
  fields: readonly InputFieldSpec[];
  values: readonly string[];
  errors: readonly string[];
  disabled: boolean;
  onChange: (index: number, value: string) => void;
  onSubmit: () => void;
}

export function InputFields({ fields, values, errors, disabled, onChange, onSubmit }: Props) {
  const last = fields.length - 1;
  const onKeyDown = (index: number) => (event: KeyboardEvent<HTMLInputElement>) => {
    // Tab out of the last field answers, as if the form ended there.
    if (event.key === 'Tab' && !event.shiftKey && index === last) {
      event.preventDefault();
      onSubmit();
    }
  };
  return (
    <>
      {fields.map((field, index) => {
        const error = errors[index] ?? '';
        return (
          <div className="ivm-field" key={index}>
            <label className="ivm-label" htmlFor={`ivm-field-${index}`}>
              {field.label}
            </label>
            <input
              id={`ivm-field-${index}`}
              className={error ? 'ivm-input ivm-input--error' : 'ivm-input'}
              type="text"
              autoComplete="off"
              placeholder={field.placeholder ?? `Enter ${field.label}…`}
              value={values[index] ?? ''}
              disabled={disabled}
              aria-invalid={error !== ''}
              onChange={(event) => onChange(index, event.target.value)}
              onKeyDown={onKeyDown(index)}
            />
            {error && (
              <div id={`ivm-error-${index}`} className="ivm-error" role="alert">
                {error}
              </div>
            )}
          </div>
        );
      })}
    </>
  );
}
