import { useMemo, useState } from 'react';
import { CATALOG_TABS, libraryUrl, MODEL_CATALOG, paperSummary, TIER_PILLS, type CatalogModel, type CatalogTab } from './modelCatalog';
import { EngineInstaller } from './EngineInstaller';
import { isCardEmbeddingName, isTagInstalled } from './modelNames';
import type { DownloadState } from './useModelDownloads';

const FIRST_TAB = CATALOG_TABS[0] as CatalogTab;

export interface CatalogActions {
  use: (model: string, embedding: boolean) => void;
  download: (tag: string, embedding: boolean) => void;
}

function Pills({ model }: { model: CatalogModel }) {
  return (
    <div className="ai-pills">
      {model.family && <span className="ai-pill">{model.family}</span>}
      {model.hardwareTier && (
        <span className="ai-pill" title={TIER_PILLS[model.hardwareTier].tooltip}>
          {TIER_PILLS[model.hardwareTier].label}
        </span>
      )}
      {model.verifiedOnOllama && <span className="ai-pill">Ollama</span>}
      {model.alternativeOf && <span className="ai-pill">Alt: {model.alternativeOf}</span>}
    </div>
  );
}

function CatalogRow({
  model,
  installed,
  active,
  online,
  download,
  actions,
}: {
  model: CatalogModel;
  installed: boolean;
  active: boolean;
  online: boolean;
  download: DownloadState;
  actions: CatalogActions;
}) {
  const embedding = model.recommendedRole === 'embed_model';
  const downloading = download.tag === model.tag;
  return (
    <li className="ai-catalog-row" data-tag={model.tag}>
      <div className="ai-catalog-main">
        <div className="ai-catalog-name">
          {model.name} <span className="ai-catalog-size">{model.sizeText}</span>
        </div>
        <code className="ai-catalog-tag">{model.tag}</code>
        <div className="settings-row-hint">{model.description}</div>
        <Pills model={model} />
      </div>
      <div className="ai-catalog-side">
        <span className={installed ? 'ai-installed' : 'ai-not-installed'} data-testid="install-state">
          {installed ? '✓ Terpasang' : 'Belum terpasang'}
        </span>
        {installed ? (
          <button type="button" className="btn btn-secondary" disabled={active} onClick={() => actions.use(model.tag, embedding)}>
            {active ? 'Aktif' : 'Gunakan'}
          </button>
        ) : (
          <button
            type="button"
            className="btn btn-primary"
            data-testid="install-button"
            disabled={!online || download.tag !== null}
            onClick={() => actions.download(model.tag, embedding || isCardEmbeddingName(model.tag))}
          >
            {downloading ? 'Mengunduh...' : '⬇️ Pasang (1-Click)'}
          </button>
        )}
        <a href={model.libraryUrl ?? libraryUrl(model.tag)} target="_blank" rel="noreferrer">
          Cara Install
        </a>
      </div>
    </li>
  );
}

function PaperTiles() {
  const summary = paperSummary();
  return (
    <div className="ai-paper-tiles">
      <div className="ai-tile">
        <span>Total Paper</span>
        <strong>{summary.total}</strong>
      </div>
      <div className="ai-tile">
        <span>Terverifikasi Ollama</span>
        <strong>{summary.verified}</strong>
      </div>
      <div className="ai-tile">
        <span>Komposisi</span>
        <strong>{`${summary.text} text · ${summary.embed} embed`}</strong>
      </div>
    </div>
  );
}

// The recommended models in tabs, with one-click downloads; while the server is offline the
// installer shows and no download can start.
export function ModelCatalog({
  online,
  installedNames,
  activeModels,
  download,
  actions,
}: {
  online: boolean;
  installedNames: readonly string[];
  activeModels: readonly string[];
  download: DownloadState;
  actions: CatalogActions;
}) {
  const [tab, setTab] = useState<CatalogTab>(FIRST_TAB);
  const [custom, setCustom] = useState('');
  const rows = useMemo(() => MODEL_CATALOG.filter(tab.includes), [tab]);
  const busy = download.tag !== null;

  return (
    <details className="ai-accordion" data-testid="model-catalog">
      <summary>Model Catalog</summary>
      <div className="ai-accordion-body">
        {!online && <EngineInstaller />}
        <div className="ai-catalog-tabs" role="tablist">
          {CATALOG_TABS.map((candidate) => (
            <button
              key={candidate.id}
              type="button"
              role="tab"
              aria-selected={candidate.id === tab.id}
              className={candidate.id === tab.id ? 'btn btn-primary' : 'btn btn-secondary'}
              onClick={() => setTab(candidate)}
            >
              {candidate.label} ({MODEL_CATALOG.filter(candidate.includes).length})
            </button>
          ))}
        </div>
        {tab.id === 'paper' && <PaperTiles />}
        {busy && (
          <div className="ai-download" data-testid="catalog-download">
            <div>⬇️ Mengunduh: {download.tag}</div>
            <div className="ai-progress">
              <div className="ai-progress-fill" style={{ width: `${download.percentage}%` }} />
            </div>
            <div className="settings-row-hint" data-testid="catalog-download-status">
              {download.status}
            </div>
          </div>
        )}
        {download.error && (
          <div className="ai-warning" data-testid="catalog-download-error">
            {download.error}
          </div>
        )}
        {rows.length === 0 ? (
          <p className="settings-row-hint">Tidak ada model tersedia untuk kategori ini.</p>
        ) : (
          <ul className="ai-catalog">
            {rows.map((model) => (
              <CatalogRow
                key={model.tag}
                model={model}
                installed={isTagInstalled(model.tag, installedNames)}
                active={activeModels.includes(model.tag)}
                online={online}
                download={download}
                actions={actions}
              />
            ))}
          </ul>
        )}
        <div className="ai-custom-pull">
          <input
            className="input"
            aria-label="Model"
            placeholder="contoh: qwen2.5:7b"
            value={custom}
            onChange={(event) => setCustom(event.target.value)}
            data-testid="custom-model"
          />
          <button
            type="button"
            className="btn btn-primary"
            disabled={custom.trim() === '' || busy || !online}
            onClick={() => actions.download(custom.trim(), isCardEmbeddingName(custom.trim()))}
          >
            ⬇️ Unduh Model
          </button>
        </div>
      </div>
    </details>
  );
}
