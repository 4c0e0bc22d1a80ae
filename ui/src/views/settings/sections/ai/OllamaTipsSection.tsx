import type { SectionProps } from '../../types';
import { VENDOR_SITE } from './modelCatalog';

const COMMANDS = [
  ['ollama list', 'ollamaTipsListModels'],
  ['ollama pull <model>', 'ollamaTipsPullModel'],
  ['ollama rm <model>', 'ollamaTipsRemoveModel'],
  ['ollama run <model>', 'ollamaTipsRunModel'],
] as const;

// Getting started with the model server, and the commands worth knowing.
export default function OllamaTipsSection({ t }: SectionProps) {
  return (
    <div className="ai-tips">
      <h4>{t('ollamaTipsGettingStarted')}</h4>
      <ol>
        <li>
          {t('ollamaTipsStep1')}:{' '}
          <a href={VENDOR_SITE} target="_blank" rel="noreferrer">
            {VENDOR_SITE}
          </a>
        </li>
        <li>{t('ollamaTipsStep2')}</li>
        <li>{t('ollamaTipsStep3')}</li>
      </ol>
      <h4>{t('ollamaTipsRecommended')}</h4>
      <ul>
        <li>
          <code>ollama pull gemma4:31b-cloud</code> (recommended)
        </li>
        <li>
          <code>ollama pull minimax-m2.7:cloud</code> (fallback)
        </li>
      </ul>
      <h4>{t('ollamaTipsUsefulCommands')}</h4>
      <ul>
        {COMMANDS.map(([command, key]) => (
          <li key={command}>
            <code>{command}</code> — {t(key)}
          </li>
        ))}
      </ul>
      <a href={`${VENDOR_SITE}/library`} target="_blank" rel="noreferrer">
        {t('ollamaTipsBrowseLibrary')}
      </a>
      <p className="settings-row-hint">{t('ollamaTipsFallback')}</p>
    </div>
  );
}
