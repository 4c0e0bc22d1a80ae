import { act, fireEvent, screen, within } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { renderSection, toastText } from '../../test/renderSection';

vi.mock('../../../../bridge', () => import('../test/sectionBridge'));
vi.mock('../../../../services/sound', () => ({ playSound: vi.fn() }));
vi.mock('./commandBridge', () => ({ hasCommandBridge: () => true }));
const bridge = await import('../test/sectionBridge');
const { default: AiConfigurationSection } = await import('./AiConfigurationSection');
const { default: AdvancedModelSettingsSection } = await import('./AdvancedModelSettingsSection');
const { default: SmartShorthandSection } = await import('./SmartShorthandSection');
const { default: WebSearchGroundingSection } = await import('./WebSearchGroundingSection');
const { default: SemanticSearchSection } = await import('./SemanticSearchSection');
const { DEFAULT_SHORTHAND_MODEL } = await import('./modelCatalog');

const settle = () => act(async () => {});
const models = (...names: string[]) => names.map((name) => ({ name, size: 1 }));
const field = (id: string) => screen.getByTestId(id).querySelector('input') as HTMLInputElement;
const storedWrites = () => bridge.callsOf('set_preference');

beforeEach(() => {
  bridge.resetBridgeDouble();
  bridge.answer('set_preference', () => null);
  bridge.answer('is_ollama_url_trusted', () => true);
  bridge.answer('get_ollama_auth_status', () => ({ has_key: false, public_key: '', is_signed_in: false, api_key_configured: false }));
  vi.stubGlobal('fetch', vi.fn(async () => Promise.reject(new TypeError('Failed to fetch'))));
  vi.spyOn(console, 'error').mockImplementation(() => undefined);
  vi.spyOn(console, 'warn').mockImplementation(() => undefined);
});
afterEach(() => vi.unstubAllGlobals());

describe('model choice', () => {
  it('proposes installed models for unset fields without storing them', async () => {
    const view = renderSection(AiConfigurationSection, {
      values: { text_model_unset: true, embed_model_unset: true },
      models: models(DEFAULT_SHORTHAND_MODEL, 'nomic-embed-text', 'llama3.2:3b'),
    });
    await settle();
    expect(field('text-model').value).toBe('llama3.2:3b');
    expect(field('embed-model').value).toBe('nomic-embed-text');
    expect(view.values()).toMatchObject({ text_model_unset: false, embed_model_unset: false });
    expect(storedWrites()).toEqual([]);
  });

  it('stores a chosen conversation model at once and leaves the embedding model to Save', async () => {
    const view = renderSection(AiConfigurationSection, { models: models('llama3.2:3b', 'phi3:mini', 'bge-m3') });
    const chips = (id: string) => within(screen.getByTestId(id)).getAllByRole('button').map((chip) => chip.textContent);
    expect(chips('text-model')).toEqual(['llama3.2:3b', 'phi3:mini']);
    expect(chips('embed-model')).toEqual(['bge-m3']);

    fireEvent.click(within(screen.getByTestId('text-model')).getByText('phi3:mini'));
    fireEvent.click(within(screen.getByTestId('embed-model')).getByText('bge-m3'));
    await settle();
    expect(storedWrites()).toEqual([{ key: 'text_model', value: 'phi3:mini' }]);
    expect(view.values()).toMatchObject({ text_model: 'phi3:mini', embed_model: 'bge-m3' });
  });

  it.each([
    ['gemma4:31b-cloud', false],
    ['qwen3-coder:480b-cloud', false],
    ['mistral', true],
  ])('a typed %s warns that it is not detected: %s', async (typed, warns) => {
    renderSection(AiConfigurationSection, { models: models('llama3.2:3b') });
    fireEvent.change(field('text-model'), { target: { value: typed } });
    await settle();
    expect(screen.queryByTestId('text-model-not-detected') !== null).toBe(warns);
  });

  it('keeps the typed text and names the setting when the write fails', async () => {
    bridge.answer('set_preference', () => {
      throw 'disk full';
    });
    renderSection(AiConfigurationSection);
    fireEvent.change(field('text-model'), { target: { value: 'my-model' } });
    await settle();
    expect(field('text-model').value).toBe('my-model');
    expect(toastText()).toBe('Failed to save Conversation Model: disk full');
  });
});

describe('advanced model settings', () => {
  it('keeps a typed address for Save and warns about an untrusted one', async () => {
    bridge.answer('is_ollama_url_trusted', ({ url }) => String(url).includes('localhost'));
    const view = renderSection(AdvancedModelSettingsSection, { ollamaOnline: true });
    await settle();
    expect(screen.queryByTestId('ollama-url-untrusted')).toBeNull();
    fireEvent.change(screen.getByTestId('ollama-url'), { target: { value: 'http://10.0.0.5:11434' } });
    await settle();
    expect(screen.getByTestId('ollama-url-untrusted')).toBeTruthy();
    expect(view.values().ollama_url).toBe('http://10.0.0.5:11434');
    expect(storedWrites()).toEqual([]);
    expect(bridge.callsOf('is_ollama_url_trusted').at(-1)).toEqual({ url: 'http://10.0.0.5:11434' });
  });

  it('offline, offers the installer and no download', async () => {
    renderSection(AdvancedModelSettingsSection, { ollamaOnline: false });
    await settle();
    expect(screen.getByTestId('ollama-status').textContent).toBe('Disconnected');
    expect(screen.getByTestId('engine-installer').textContent).toContain('⚠️ Ollama Engine Belum Berjalan / Terpasang');
    for (const tab of ['Embedding (12)', 'Text Generation (15)', 'Rekomendasi Paper (14)', 'Smart Shorthand (1)']) {
      fireEvent.click(screen.getByRole('tab', { name: tab }));
      const buttons = screen.getAllByTestId('install-button');
      expect(buttons.length).toBeGreaterThan(0);
      expect(buttons.every((button) => (button as HTMLButtonElement).disabled)).toBe(true);
    }
  });

  it('shows installed rows, and downloads a row with its progress, then uses it', async () => {
    let finishPull: () => void = () => undefined;
    bridge.answer('init_ollama', () => 'Running');
    bridge.answer('ollama_models', () => models('nomic-embed-text:latest'));
    bridge.answer('ollama_refresh_models', () => models('nomic-embed-text:latest', 'llama3.2:3b'));
    bridge.answer('pull_ollama_model', () => {
      bridge.deliver('ollama-pull-progress', { status: 'pulling 1', total: 2048 * 1024 * 1024, completed: 512 * 1024 * 1024 });
      return new Promise<null>((resolve) => (finishPull = () => resolve(null)));
    });
    const view = renderSection(AdvancedModelSettingsSection, { ollamaOnline: true, models: models('nomic-embed-text:latest') });
    await settle();
    const row = (tag: string) => document.querySelector(`[data-tag="${tag}"]`) as HTMLElement;
    expect(within(row('nomic-embed-text')).getByTestId('install-state').textContent).toBe('✓ Terpasang');
    expect(within(row('bge-m3')).getByTestId('install-state').textContent).toBe('Belum terpasang');

    fireEvent.click(screen.getByRole('tab', { name: 'Text Generation (15)' }));
    fireEvent.click(within(row('llama3.2:3b')).getByTestId('install-button'));
    await settle();
    expect(screen.getByTestId('catalog-download').textContent).toContain('⬇️ Mengunduh: llama3.2:3b');
    expect(screen.getByTestId('catalog-download-status').textContent).toBe('25% (512/2048 MB)');
    expect(within(row('llama3.2:3b')).getByTestId('install-button').textContent).toBe('Mengunduh...');

    await act(async () => finishPull());
    await settle();
    expect(screen.queryByTestId('catalog-download')).toBeNull();
    expect(bridge.callsOf('pull_ollama_model')).toEqual([{ model: 'llama3.2:3b' }]);
    expect(storedWrites()).toEqual([{ key: 'text_model', value: 'llama3.2:3b' }]);
    expect(view.values().text_model).toBe('llama3.2:3b');
    expect(localStorage.getItem('tavrelo_model_sha')).toBe('llama3.2:3b');
  });

  it('shows a stored API key as the mask and stores what is typed as it is typed', async () => {
    const view = renderSection(AdvancedModelSettingsSection, { values: { ollama_api_key_stored: true } });
    await settle();
    fireEvent.click(screen.getByTestId('toggle-api-key'));
    const key = screen.getByTestId('ollama-api-key') as HTMLInputElement;
    expect([key.type, key.value, key.placeholder]).toEqual(['password', '', '••••••']);
    expect(screen.getByTestId('cloud-badge').textContent).toBe('Mode Offline');
    fireEvent.change(key, { target: { value: 'sk-1' } });
    await settle();
    expect(storedWrites()).toEqual([{ key: 'ollama_api_key', value: 'sk-1' }]);
    expect(screen.getByTestId('cloud-badge').textContent).toBe('✓ Cloud Siap / Terhubung');
    expect(view.patches).not.toContainEqual(expect.objectContaining({ ollama_api_key: expect.anything() }));
  });
});

describe('server installer', () => {
  it.each([
    ['success', () => null, 'Ollama berhasil diinstal & aktif!'],
    [
      'failure',
      () => {
        throw 'Gagal menjalankan installer Ollama.';
      },
      'Gagal memasang Ollama: Gagal menjalankan installer Ollama.',
    ],
  ])('shows each stage, then the %s', async (_case, outcome, last) => {
    let finish: () => void = () => undefined;
    bridge.answer('install_ollama_engine', () => {
      bridge.deliver('ollama-install-progress', { status: 'Mengunduh installer resmi Ollama...', stage: 'downloading' });
      return new Promise((resolve, reject) => {
        finish = () => {
          try {
            resolve(outcome());
          } catch (error) {
            reject(error);
          }
        };
      });
    });
    renderSection(AdvancedModelSettingsSection, { ollamaOnline: false });
    await settle();
    fireEvent.click(screen.getByRole('button', { name: '🚀 Pasang & Jalankan Ollama Otomatis' }));
    await settle();
    expect(screen.getByTestId('engine-install-status').textContent).toBe('Mengunduh installer resmi Ollama...');
    expect(screen.getByRole('button', { name: 'Memasang Ollama...' })).toHaveProperty('disabled', true);
    await act(async () => finish());
    await settle();
    expect(screen.getByTestId('engine-install-status').textContent).toBe(last);
    // The listener is gone: a late stage changes nothing.
    bridge.deliver('ollama-install-progress', { status: 'late', stage: 'completed' });
    await settle();
    expect(screen.getByTestId('engine-install-status').textContent).toBe(last);
  });
});

describe('smart shorthand', () => {
  it('switched off stores "false" and unloads the model', async () => {
    const view = renderSection(SmartShorthandSection, { values: { smart_shorthand_expansion_enabled: true } });
    bridge.answer('unload_ollama_model', () => null);
    fireEvent.click(screen.getByTestId('switch-smart-shorthand'));
    await settle();
    expect(storedWrites()).toEqual([{ key: 'smart_shorthand_expansion_enabled', value: 'false' }]);
    expect(bridge.callsOf('unload_ollama_model')).toEqual([{}]);
    expect(view.values().smart_shorthand_expansion_enabled).toBe(false);
  });

  it('switches on at once with its model installed, and offers the download without it', async () => {
    renderSection(SmartShorthandSection, { models: models('hf.co/someone/tavrelo-qwen-0.5b') });
    fireEvent.click(screen.getByTestId('switch-smart-shorthand'));
    await settle();
    expect(storedWrites()).toEqual([{ key: 'smart_shorthand_expansion_enabled', value: 'true' }]);

    bridge.resetBridgeDouble();
    bridge.answer('set_preference', () => null);
    renderSection(SmartShorthandSection, { values: { smart_shorthand_model: 'phi3:mini' }, models: models('llama3.2:3b') });
    fireEvent.click(screen.getAllByTestId('switch-smart-shorthand').at(-1)!);
    await settle();
    expect(screen.getByTestId('shorthand-download').textContent).toContain('phi3:mini');
    expect(storedWrites()).toEqual([]);
  });
});

describe('cards of commands this build may lack', () => {
  it.each([
    [WebSearchGroundingSection, 'web-search-error', 'Command get_web_search_config_cmd is not available in this build'],
    [SemanticSearchSection, 'semantic-search-error', 'Command get_embedding_status is not available in this build'],
  ])('show the error and keep their controls', async (Section, errorId, text) => {
    renderSection(Section, { ollamaOnline: true });
    await settle();
    expect(screen.getByTestId(errorId).textContent).toBe(text);
    expect(screen.getAllByRole('button').length).toBeGreaterThan(0);
  });

  it('saves the whole web search record after a change', async () => {
    bridge.answer('get_web_search_config_cmd', () => ({
      enabled: false,
      provider: 'brave',
      api_key: 'k',
      searxng_url: null,
      max_results: 7,
      auto_search: true,
    }));
    bridge.answer('save_web_search_config_cmd', () => null);
    renderSection(WebSearchGroundingSection);
    await settle();
    fireEvent.click(screen.getByTestId('switch-web-search'));
    await settle();
    expect(bridge.callsOf('save_web_search_config_cmd')).toEqual([
      { config: { enabled: true, provider: 'brave', api_key: 'k', searxng_url: null, max_results: 7, auto_search: true } },
    ]);
    expect(screen.getByText('✓ Saved')).toBeTruthy();
  });
});
