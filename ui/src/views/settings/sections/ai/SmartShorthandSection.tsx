import { useState } from 'react';
import { invoke } from '../../../../bridge';
import { useToast } from '../../../../services/toast';
import { reportError } from '../../../../utils/apiError';
import { Selector } from '../../controls/Selector';
import { SettingsRow } from '../../controls/SettingsRow';
import { ShortcutRecorder } from '../../controls/ShortcutRecorder';
import { SwitchButton } from '../../controls/SwitchButton';
import type { SectionProps, SettingsValues } from '../../types';
import { announceModels, rescanModels } from './installedModels';
import { DEFAULT_SHORTHAND_MODEL } from './modelCatalog';
import { isEmbeddingModelName, isShorthandChoiceInstalled, isShorthandModelName, modelNames } from './modelNames';
import { ShorthandDownloadDialog } from './ShorthandDownloadDialog';
import { useStoredPreference } from './useStoredPreference';
import './aiSettings.css';

const IDLE_TIMEOUTS = [
  ['5s', 'idleTimeoutFiveSeconds'],
  ['0s', 'idleTimeoutInstant'],
  ['30s', 'idleTimeoutThirtySeconds'],
  ['1m', 'idleTimeoutOneMinute'],
  ['5m', 'idleTimeoutFiveMinutes'],
  ['30m', 'idleTimeoutThirtyMinutes'],
] as const;
const RAM_THRESHOLDS = [
  ['80', 'ramThresholdRecommended'],
  ['70', 'ramThresholdConservative'],
  ['90', 'ramThresholdAggressive'],
  ['0', 'ramThresholdDisabled'],
] as const;

// The model to download for the chosen one: the program's own model stands for every version.
export function shorthandDownloadTag(chosen: string): string {
  return chosen === '' || chosen === DEFAULT_SHORTHAND_MODEL || isShorthandModelName(chosen) ? DEFAULT_SHORTHAND_MODEL : chosen;
}

type TextKey = 'smart_shorthand_model' | 'smart_shorthand_idle_timeout' | 'smart_shorthand_ram_threshold' | 'smart_shorthand_expansion_trigger' | 'shortcut_smart_shorthand';

// Smart shorthand: switched on only once its model is installed; switched off, its model leaves
// memory. Every control here is stored as it changes.
export default function SmartShorthandSection({ t, values, update, models }: SectionProps) {
  const { showToast } = useToast();
  const store = useStoredPreference(update);
  const [offerDownload, setOfferDownload] = useState(false);
  const installed = modelNames(models);
  const chosen = values.smart_shorthand_model;
  const chosenInstalled = isShorthandChoiceInstalled(chosen, DEFAULT_SHORTHAND_MODEL, installed);
  const defaultInstalled = installed.some(isShorthandModelName);
  const choices = installed.filter((name) => !isEmbeddingModelName(name) && !isShorthandModelName(name));
  const cloudFallback = installed.find((name) => name.includes('cloud'));

  const storeText = (key: TextKey, label: string) => (value: string) =>
    void store(key, value, { [key]: value } as Partial<SettingsValues>, label);
  const switchTo = (on: boolean) =>
    store('smart_shorthand_expansion_enabled', on ? 'true' : 'false', { smart_shorthand_expansion_enabled: on }, t('smartShorthand'));

  const toggle = async () => {
    if (values.smart_shorthand_expansion_enabled) {
      if (!(await switchTo(false))) return;
      try {
        await invoke('unload_ollama_model');
      } catch (error) {
        reportError(error, showToast, 'Unload shorthand model');
      }
    } else if (chosenInstalled) {
      await switchTo(true);
    } else {
      setOfferDownload(true);
    }
  };

  const modelOptions = [
    { value: DEFAULT_SHORTHAND_MODEL, label: `${t('defaultRecommendedModel')} ${defaultInstalled ? '✓' : '⬇️'}` },
    ...choices.map((name) => ({ value: name, label: name })),
    ...(chosen !== DEFAULT_SHORTHAND_MODEL && !choices.includes(chosen) ? [{ value: chosen, label: chosen }] : []),
  ];

  return (
    <>
      <p className="settings-section-description">{t('smartShorthandDescription')}</p>
      <SettingsRow label={t('enableSmartShorthand')} hint={t(values.smart_shorthand_expansion_enabled ? 'smartShorthandActive' : 'smartShorthandInactive')}>
        <SwitchButton
          on={values.smart_shorthand_expansion_enabled}
          onText={`✨ ${t('enabled')}`}
          offText={`⚪ ${t('disabled')}`}
          sound="click_001.ogg"
          onToggle={() => void toggle()}
          testId="switch-smart-shorthand"
        />
      </SettingsRow>
      <SettingsRow label={t('shorthandModelLabel')} hint={t('shorthandModelHelp')}>
        <div className="ai-inline">
          <Selector
            value={chosen}
            options={modelOptions}
            onChange={storeText('smart_shorthand_model', t('shorthandModelLabel'))}
            ariaLabel={t('shorthandModelLabel')}
            testId="select-shorthand-model"
          />
          {!chosenInstalled && (
            <button type="button" className="btn btn-secondary" title={t('downloadModel')} onClick={() => setOfferDownload(true)}>
              ⬇️
            </button>
          )}
        </div>
      </SettingsRow>
      {values.smart_shorthand_expansion_enabled && (
        <>
          <SettingsRow label={t('triggerKeyLabel')} hint={t('triggerKeyHelp')}>
            <input
              className="input"
              aria-label={t('triggerKeyLabel')}
              placeholder="--"
              value={values.smart_shorthand_expansion_trigger}
              onChange={(event) => storeText('smart_shorthand_expansion_trigger', t('triggerKeyLabel'))(event.target.value)}
            />
          </SettingsRow>
          <SettingsRow label={t('selectionShortcutLabel')} hint={t('selectionShortcutHelp')}>
            <ShortcutRecorder
              value={values.shortcut_smart_shorthand}
              placeholder="Ctrl+Shift+S"
              recordingPrompt={t('pressKeys')}
              cancelHint={t('escToCancel')}
              onChange={storeText('shortcut_smart_shorthand', t('selectionShortcutLabel'))}
              ariaLabel={t('selectionShortcutLabel')}
            />
          </SettingsRow>
          <details className="ai-accordion">
            <summary>{t('advancedSettings')}</summary>
            <div className="ai-accordion-body">
              <SettingsRow label={t('idleRamTimeout')} hint={t('idleRamTimeoutHelp')}>
                <Selector
                  value={values.smart_shorthand_idle_timeout}
                  options={IDLE_TIMEOUTS.map(([value, key]) => ({ value, label: t(key) }))}
                  onChange={storeText('smart_shorthand_idle_timeout', t('idleRamTimeout'))}
                  ariaLabel={t('idleRamTimeout')}
                />
              </SettingsRow>
              <SettingsRow
                label={t('ramFallbackThreshold')}
                hint={cloudFallback ? t('ramFallbackWithModel', cloudFallback) : t('ramFallbackNoModel')}
              >
                <Selector
                  value={values.smart_shorthand_ram_threshold}
                  options={RAM_THRESHOLDS.map(([value, key]) => ({ value, label: value === '0' ? t(key) : `${value}% · ${t(key)}` }))}
                  onChange={storeText('smart_shorthand_ram_threshold', t('ramFallbackThreshold'))}
                  ariaLabel={t('ramFallbackThreshold')}
                />
              </SettingsRow>
              {values.smart_shorthand_ram_threshold === '90' && <div className="ai-warning">⚠️ {t('ramThresholdHighWarning')}</div>}
              {values.smart_shorthand_ram_threshold === '0' && <div className="ai-warning">⚠️ {t('ramThresholdDisabledWarning')}</div>}
            </div>
          </details>
        </>
      )}
      {offerDownload && (
        <ShorthandDownloadDialog
          t={t}
          tag={shorthandDownloadTag(chosen)}
          serverUrl={values.ollama_url}
          onClose={() => setOfferDownload(false)}
          onDownloaded={() => {
            setOfferDownload(false);
            void switchTo(true);
            void rescanModels().then((found) => found && announceModels(found));
          }}
        />
      )}
    </>
  );
}
