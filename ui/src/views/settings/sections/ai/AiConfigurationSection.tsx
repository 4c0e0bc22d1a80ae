import { useEffect, useMemo, useState } from 'react';
import type { SectionProps } from '../../types';
import { announceModels, rescanModels } from './installedModels';
import { ModelField } from './ModelField';
import { isCardEmbeddingName, isShorthandModelName, modelNames, proposedModels } from './modelNames';
import { useStoredPreference } from './useStoredPreference';
import './aiSettings.css';

const RESCAN_MIN_MS = 500;

// The conversation and embedding models. A conversation model is stored as it changes; the
// embedding model, like the models proposed when nothing is stored, waits for Save.
export default function AiConfigurationSection({ t, values, update, models }: SectionProps) {
  const store = useStoredPreference(update);
  const [scanning, setScanning] = useState(false);
  const installed = useMemo(() => modelNames(models).filter((name) => !isShorthandModelName(name)), [models]);
  const embeddingModels = installed.filter(isCardEmbeddingName);
  const conversationModels = installed.filter((name) => !isCardEmbeddingName(name));

  const { text_model_unset: textUnset, embed_model_unset: embedUnset } = values;
  useEffect(() => {
    if (!textUnset && !embedUnset) return;
    const proposal = proposedModels(modelNames(models));
    if (textUnset && proposal.text_model) update({ text_model: proposal.text_model, text_model_unset: false });
    if (embedUnset && proposal.embed_model) update({ embed_model: proposal.embed_model, embed_model_unset: false });
  }, [textUnset, embedUnset, models, update]);

  const rescan = async () => {
    setScanning(true);
    const [found] = await Promise.all([rescanModels(), new Promise((resolve) => setTimeout(resolve, RESCAN_MIN_MS))]);
    if (found) announceModels(found);
    setScanning(false);
  };

  return (
    <>
      <p className="settings-section-description">{t('aiModelsDescription')}</p>
      <div className="ai-actions">
        <button type="button" className="btn btn-secondary" disabled={scanning} onClick={() => void rescan()} data-testid="rescan-models">
          {scanning ? t('scanningModels') : t('rescanModels')}
        </button>
      </div>
      <ModelField
        id="text-model"
        label={t('conversationModel')}
        help={t('conversationModelHelp')}
        value={values.text_model}
        installed={conversationModels}
        chipsLabel={t('detectedConversationModels')}
        notDetected={t('modelNotDetected')}
        onChange={(model) =>
          void store('text_model', model, { text_model: model, text_model_unset: false }, t('conversationModel'))
        }
      />
      <ModelField
        id="embed-model"
        label={t('embeddingModelLabel')}
        help={t('embeddingModelHelp')}
        value={values.embed_model}
        installed={embeddingModels}
        chipsLabel={t('detectedEmbeddingModels')}
        notDetected={t('modelNotDetected')}
        onChange={(model) => update({ embed_model: model, embed_model_unset: false })}
      />
    </>
  );
}
