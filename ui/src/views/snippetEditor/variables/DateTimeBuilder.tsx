import { useId } from 'react';
import { createPortal } from 'react-dom';
import { Button } from '../../../components/Button';
import { ModalDialog } from '../../../components/ModalDialog';
import { useBackdropDismiss } from '../../../components/useBackdropDismiss';
import type { Translator } from '../../../i18n';
import { playSound } from '../../../services/sound';
import { BUILDER_LOCALES, BUILDER_TIME_ZONES, SHIFT_UNITS, formatPresets } from './builderOptions';
import {
  dateTimeVariableText,
  formatBreaksVariable,
  isAmountInput,
  type DateTimeChoices,
  type ShiftUnit,
} from './dateTimeText';
import { useDateTimePreview } from './useDateTimePreview';

export interface DateTimeBuilderProps {
  t: Translator;
  choices: DateTimeChoices;
  onChange: (choices: DateTimeChoices) => void;
  onInsert: (text: string) => void;
  onClose: () => void;
}

// The dialog that composes an advanced date variable with a live preview. Its choices belong to
// the toolbar, so reopening it shows the last ones.
export function DateTimeBuilder({ t, choices, onChange, onInsert, onClose }: DateTimeBuilderProps) {
  const id = useId();
  const preview = useDateTimePreview(choices);
  const update = (change: Partial<DateTimeChoices>) => onChange({ ...choices, ...change });
  const close = () => {
    playSound('close_001.ogg');
    onClose();
  };
  const backdrop = useBackdropDismiss(close);

  return createPortal(
    <ModalDialog
      title={t('dateTimeBuilder')}
      className="dt-builder"
      overlayClassName="dt-builder-overlay"
      closeLabel={t('close')}
      onClose={close}
      closeButton="ghost"
      backdropHandlers={backdrop}
    >
      <div className="modal-body">
        <div className="dt-builder-field">
          <label className="input-label" htmlFor={`${id}-format`}>
            {t('format')}
          </label>
          <input
            id={`${id}-format`}
            type="text"
            placeholder="e.g. YYYY-MM-DD"
            value={choices.format}
            onChange={(event) => update({ format: event.target.value })}
          />
          <div className="dt-builder-presets">
            {formatPresets(choices.locale).map((preset) => (
              <Button
                key={preset}
                variant="pill"
                size="sm"
                className={preset === choices.format ? 'active' : ''}
                soundEffect="select_001.ogg"
                onClick={() => update({ format: preset })}
              >
                {preset}
              </Button>
            ))}
          </div>
        </div>
        <div className="dt-builder-field">
          <label className="input-label" htmlFor={`${id}-amount`}>
            {t('shiftOptional')}
          </label>
          <div className="dt-builder-shift">
            <input
              id={`${id}-amount`}
              type="text"
              inputMode="numeric"
              placeholder="0"
              value={choices.amount}
              onChange={(event) => {
                if (isAmountInput(event.target.value)) update({ amount: event.target.value });
              }}
            />
            <select
              aria-label={t('shiftOptional')}
              value={choices.unit}
              onChange={(event) => update({ unit: event.target.value as ShiftUnit })}
            >
              {SHIFT_UNITS.map((unit) => (
                <option key={unit.value} value={unit.value}>
                  {t(unit.labelKey)}
                </option>
              ))}
            </select>
          </div>
        </div>
        <div className="dt-builder-field">
          <label className="input-label" htmlFor={`${id}-locale`}>
            {t('localeOptional')}
          </label>
          <select
            id={`${id}-locale`}
            value={choices.locale}
            onChange={(event) => update({ locale: event.target.value })}
          >
            <option value="">{t('leaveBlankForDefault')}</option>
            {BUILDER_LOCALES.map((locale) => (
              <option key={locale.value} value={locale.value}>
                {locale.label}
              </option>
            ))}
          </select>
        </div>
        <div className="dt-builder-field">
          <label className="input-label" htmlFor={`${id}-zone`}>
            {t('timeZoneOptional')}
          </label>
          <select
            id={`${id}-zone`}
            value={choices.timeZone}
            onChange={(event) => update({ timeZone: event.target.value })}
          >
            <option value="">{t('leaveBlankForDefault')}</option>
            {BUILDER_TIME_ZONES.map((zone) => (
              <option key={zone.value} value={zone.value}>
                {zone.label}
              </option>
            ))}
          </select>
        </div>
        <div className="dt-builder-preview" aria-live="polite">
          <span className="input-label">{t('preview')}:</span>
          <output className="dt-builder-preview-text">{preview ?? '…'}</output>
        </div>
      </div>
      <div className="modal-footer">
        <Button variant="ghost" soundEffect="" onClick={close}>
          {t('cancel')}
        </Button>
        <Button
          soundEffect="confirmation_001.ogg"
          disabled={formatBreaksVariable(choices.format)}
          onClick={() => onInsert(dateTimeVariableText(choices))}
        >
          {t('insertBtn')}
        </Button>
      </div>
    </ModalDialog>,
    document.body,
  );
}
