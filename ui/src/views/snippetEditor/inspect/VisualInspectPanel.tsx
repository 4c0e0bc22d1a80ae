import { useId, type KeyboardEvent } from 'react';
import { createPortal } from 'react-dom';
import { Button } from '../../../components/Button';
import { ModalDialog } from '../../../components/ModalDialog';
import { useBackdropDismiss } from '../../../components/useBackdropDismiss';
import { playSound } from '../../../services/sound';
import '../../../styles/snippet-variables.css';
import { suggestsScriptRenderedPage } from './inspectCleanup';
import { INSPECT_PRESETS } from './inspectPresets';
import { useInspectPanel, type InspectPanelOptions } from './useInspectPanel';

// Mounted for as long as the editor is open; shown while `open`.
export type VisualInspectPanelProps = InspectPanelOptions;

// The dialog that finds a web page's element, shows its current text and inserts the variable
// that reads it at expansion time.
export function VisualInspectPanel(props: VisualInspectPanelProps) {
  const { open, t } = props;
  const id = useId();
  const panel = useInspectPanel(props);
  const closeWithSound = () => {
    playSound('close_001.ogg');
    panel.close();
  };
  const backdrop = useBackdropDismiss(closeWithSound);
  const { url, selector, content, error, testing, inserting, opening } = panel.state;
  if (!open) return null;

  const onFieldKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key !== 'Enter') return;
    event.preventDefault();
    panel.submit();
  };
  const onDialogKeyDown = (event: KeyboardEvent) => {
    if (event.key !== 'Escape') return;
    event.preventDefault();
    event.stopPropagation();
    closeWithSound();
  };

  return createPortal(
    <ModalDialog
      title={t('visualInspectTitle')}
      className="inspect-panel"
      overlayClassName="inspect-panel-overlay"
      closeLabel={t('close')}
      onClose={closeWithSound}
      closeButton="ghost"
      backdropHandlers={backdrop}
      onKeyDown={onDialogKeyDown}
    >
      <div className="modal-body">
        <p className="inspect-panel-description">{t('visualInspectDesc')}</p>
        <div className="inspect-panel-field">
          <label className="input-label" htmlFor={`${id}-url`}>
            {t('websiteUrl')}
          </label>
          <input
            id={`${id}-url`}
            type="text"
            autoFocus
            placeholder={t('websiteUrlPlaceholder')}
            value={url}
            onChange={(event) => panel.editUrl(event.target.value)}
            onKeyDown={onFieldKeyDown}
          />
        </div>
        <div className="inspect-panel-picker">
          <span className="inspect-panel-picker-icon" aria-hidden="true">
            🌐
          </span>
          <div className="inspect-panel-picker-text">
            <strong>{t('selectFromWebsite')}</strong>
            <span>{t('selectFromWebsiteHint')}</span>
          </div>
          <Button
            variant="secondary"
            size="sm"
            disabled={opening || inserting || url.trim() === ''}
            onClick={() => void panel.pickOnPage()}
          >
            {opening ? t('selectFromWebsiteOpening') : t('selectFromWebsite')}
          </Button>
        </div>
        <div className="inspect-panel-field">
          <label className="input-label" htmlFor={`${id}-selector`}>
            {t('cssSelector')}
          </label>
          <input
            id={`${id}-selector`}
            type="text"
            placeholder={t('cssSelectorPlaceholder')}
            value={selector}
            onChange={(event) => panel.editSelector(event.target.value)}
            onKeyDown={onFieldKeyDown}
          />
        </div>
        <div className="inspect-panel-presets">
          <span className="inspect-panel-presets-label">{t('inspectPresetsLabel')}</span>
          {INSPECT_PRESETS.map((preset) => (
            <Button
              key={preset.labelKey}
              variant="pill"
              size="sm"
              className={preset.selector === selector ? 'active' : ''}
              title={preset.selector}
              onClick={() => panel.choosePreset(preset.selector)}
            >
              {t(preset.labelKey)}
            </Button>
          ))}
        </div>
        {error !== null && (
          <div className="inspect-panel-error" role="alert">
            <p>{error}</p>
            {suggestsScriptRenderedPage(error) && <p className="inspect-panel-tip">{t('inspectSpaWarning')}</p>}
          </div>
        )}
        {content !== null && (
          <div className="inspect-panel-content">
            <span className="input-label">{t('inspectedContent')}</span>
            {content.trim() === '' ? (
              <p className="inspect-panel-empty">{t('inspectEmptyContentWarning')}</p>
            ) : (
              <div className="inspect-panel-content-text">{content}</div>
            )}
          </div>
        )}
      </div>
      <div className="modal-footer">
        <Button variant="ghost" soundEffect="" onClick={closeWithSound}>
          {t('cancel')}
        </Button>
        <Button variant="secondary" disabled={testing || inserting} onClick={() => void panel.test()}>
          {testing ? t('testing') : t('testSelector')}
        </Button>
        {content !== null && (
          <Button soundEffect="confirmation_001.ogg" disabled={inserting} onClick={() => void panel.insert()}>
            {inserting ? t('inserting') : t('insertInspectedContent')}
          </Button>
        )}
      </div>
    </ModalDialog>,
    document.body,
  );
}
