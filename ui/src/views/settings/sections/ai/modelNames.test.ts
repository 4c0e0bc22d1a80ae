// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { CATALOG_TABS, DEFAULT_SHORTHAND_MODEL, MODEL_CATALOG, paperSummary } from './modelCatalog';
import { isCardEmbeddingName, isModelAvailable, isShorthandChoiceInstalled, isTagInstalled, proposedModels } from './modelNames';
import { percentageIn, toDownloadProgress } from './pullProgress';

describe('model name tests', () => {
  it.each([
    ['llama3.2:3b', ['llama3.2:3b'], true],
    ['llama3.2', ['llama3.2:3b'], true],
    ['LLAMA3.2:3B', ['  llama3.2:3b '], true],
    ['llama3', ['llama3.2:3b'], false],
    ['hf.co/x/tavrelo-qwen-2b', ['hf.co/y/tavrelo-qwen-1.5b-gguf:latest'], true],
    ['phi3:mini', [], false],
  ])('a row tagged %s is installed among %j: %s', (tag, installed, expected) => {
    expect(isTagInstalled(tag, installed)).toBe(expected);
  });

  it.each([
    ['', ['llama3.2:3b'], true],
    ['gemma4:31b-cloud', ['llama3.2:3b'], true],
    ['minimax-m2.7:cloud', ['llama3.2:3b'], false],
    ['cloud:anything', ['llama3.2:3b'], true],
    ['mistral', [], true],
    ['llama3.2:latest', ['llama3.2'], true],
    ['llama3.2', ['llama3.2:3b'], true],
    ['llama3.2:3b-instruct', ['llama3.2:3b'], false],
    ['qwen2.5:3b', ['qwen2.5'], true],
    ['qwen2.5-coder', ['qwen2.5'], false],
    ['mistral', ['llama3.2:3b'], false],
  ])('a typed %s is available among %j: %s', (typed, installed, expected) => {
    expect(isModelAvailable(typed, installed)).toBe(expected);
  });

  it('splits embedding models more narrowly on the model card than for proposals', () => {
    expect(['nomic-embed-text', 'bge-m3', 'all-minilm', 'multilingual-e5-large', 'bert-tiny'].every(isCardEmbeddingName)).toBe(true);
    expect(['nomic-chat', 'gte-small', 'llama3.2:3b'].some(isCardEmbeddingName)).toBe(false);
  });

  it('proposes the first chat and the first embedding model, never the shorthand model', () => {
    expect(proposedModels(['hf.co/q/tavrelo-qwen-1.5b-gguf', 'nomic-embed-text', 'llama3.2:3b', 'mistral'])).toEqual({
      text_model: 'llama3.2:3b',
      embed_model: 'nomic-embed-text',
    });
    expect(proposedModels(['hf.co/q/tavrelo-qwen-1.5b-gguf'])).toEqual({ text_model: undefined, embed_model: undefined });
  });

  it('counts any version of the own shorthand model for the default choice, and exact names otherwise', () => {
    const other = 'hf.co/q/tavrelo-qwen-0.5b';
    expect(isShorthandChoiceInstalled('', DEFAULT_SHORTHAND_MODEL, [other])).toBe(true);
    expect(isShorthandChoiceInstalled(DEFAULT_SHORTHAND_MODEL, DEFAULT_SHORTHAND_MODEL, ['llama3.2:3b'])).toBe(false);
    expect(isShorthandChoiceInstalled('qwen2.5', DEFAULT_SHORTHAND_MODEL, ['qwen2.5:1.5b'])).toBe(true);
    expect(isShorthandChoiceInstalled('qwen2.5:1.5b', DEFAULT_SHORTHAND_MODEL, ['qwen2.5:1.5b-instruct'])).toBe(false);
  });
});

describe('model catalogue', () => {
  it('fills each tab with its rows and sums up the paper rows', () => {
    expect(MODEL_CATALOG).toHaveLength(28);
    expect(new Set(MODEL_CATALOG.map((model) => model.tag)).size).toBe(28);
    expect(CATALOG_TABS.map((tab) => [tab.label, MODEL_CATALOG.filter(tab.includes).length])).toEqual([
      ['Embedding', 12],
      ['Text Generation', 15],
      ['Rekomendasi Paper', 14],
      ['Smart Shorthand', 1],
    ]);
    expect(paperSummary()).toEqual({ total: 14, verified: 14, text: 11, embed: 3 });
    expect(MODEL_CATALOG.filter((model) => model.isCloud).map((model) => model.tag)).toEqual(['gemma4:31b-cloud']);
    expect(MODEL_CATALOG.filter((model) => model.alternativeOf).map((model) => model.tag)).toEqual(['qwen2.5:3b']);
    expect(MODEL_CATALOG.find((model) => model.tag === 'smollm2:360m')?.libraryUrl).toMatch(/^https:\/\/.+\/library\/smollm2:360m$/);
  });
});

describe('pull progress', () => {
  const MB = 1024 * 1024;
  it.each([
    [{ status: 'pulling abc', total: 200 * MB, completed: 50 * MB }, '25% (50/200 MB)', 25],
    [{ total: 3 * MB, completed: 3.4 * MB }, '100% (3/3 MB)', 100],
    [{ total: 1000 * MB, completed: 1 }, '0% (0/1000 MB)', 0],
    [{ status: 'verifying sha256 digest' }, 'Memverifikasi integritas model (SHA256)...', 0],
    [{ status: 'writing manifest' }, 'Menulis manifes model...', 0],
    [{ status: 'pulling manifest' }, 'Mengambil manifes model...', 0],
    [{ status: 'SUCCESS' }, 'Pengunduhan selesai (100%)', 0],
    [{ status: 'removing unused layers' }, 'removing unused layers', 0],
    [{ digest: 'sha256:1' }, 'Mengunduh...', 0],
    [{ status: 'pulling x', total: 0, completed: 0 }, 'pulling x', 0],
  ])('%j shows %s', (payload, status, percentage) => {
    expect(toDownloadProgress(payload)).toMatchObject({ status, percentage });
  });

  it('keeps the server wording for a stream the page reads itself, and finds the bar figure in a status', () => {
    expect(toDownloadProgress({ status: 'writing manifest' }, false).status).toBe('writing manifest');
    expect(percentageIn('42% (1/2 MB)')).toBe(42);
    expect(percentageIn('Pengunduhan selesai (100%)')).toBe(100);
    expect(percentageIn('Mengunduh...')).toBeNull();
  });
});
