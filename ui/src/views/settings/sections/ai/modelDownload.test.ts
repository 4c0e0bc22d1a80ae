import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

vi.mock('../../../../bridge', () => import('../../../../test/bridgeDouble'));
const bridgePresent = vi.hoisted(() => ({ value: true }));
vi.mock('./commandBridge', () => ({ hasCommandBridge: () => bridgePresent.value }));
const bridge = await import('../../../../test/bridgeDouble');
const { downloadModel, SERVER_NOT_RUNNING } = await import('./modelDownload');
const { DEFAULT_SHORTHAND_MODEL } = await import('./modelCatalog');

const MB = 1024 * 1024;
const noPause = async () => {};
const fetchDouble = vi.fn<typeof fetch>();
const stored = () => [localStorage.getItem('tavrelo_model_version'), localStorage.getItem('tavrelo_model_sha')];
const models = (...names: string[]) => names.map((name) => ({ name, size: 1 }));

beforeEach(() => {
  bridge.resetBridgeDouble();
  bridgePresent.value = true;
  localStorage.clear();
  fetchDouble.mockReset();
  // The page cannot read the server directly (another origin): the commands decide.
  fetchDouble.mockRejectedValue(new TypeError('Failed to fetch'));
  vi.stubGlobal('fetch', fetchDouble);
});
afterEach(() => vi.unstubAllGlobals());

describe('downloading a model', () => {
  it('reports the pull progress, records the model and removes older shorthand models but the default', async () => {
    const newer = 'hf.co/quorvintalmeshadex/tavrelo-qwen-2b-gguf';
    const older = 'hf.co/someone/tavrelo_qwen-old';
    bridge.answer('init_ollama', () => 'Running');
    // The cached list the download starts from does not show the shorthand models yet.
    bridge.answer('ollama_models', () => models('llama3.2:3b'));
    bridge.answer('pull_ollama_model', () => {
      bridge.deliver('ollama-pull-progress', { status: 'pulling manifest' });
      bridge.deliver('ollama-pull-progress', { status: 'pulling 1', total: 4 * MB, completed: MB });
      bridge.answer('ollama_models', () => models('llama3.2:3b', older, DEFAULT_SHORTHAND_MODEL, newer));
      return null;
    });
    bridge.answer('delete_ollama_model', () => null);
    const seen: string[] = [];

    const result = await downloadModel({ tag: newer, onProgress: (progress) => seen.push(progress.status), pause: noPause });

    expect(result).toEqual({ success: true });
    expect(seen).toEqual(['Mengambil manifes model...', '25% (1/4 MB)']);
    expect(bridge.callsOf('pull_ollama_model')).toEqual([{ model: newer }]);
    expect(bridge.callsOf('delete_ollama_model')).toEqual([{ model: older }]);
    expect(stored()).toEqual(['v1.1', newer]);
    // The listener is gone once the download ended.
    bridge.deliver('ollama-pull-progress', { status: 'late' });
    expect(seen).toHaveLength(2);
  });

  it('succeeds without a pull when the model is there already', async () => {
    bridge.answer('init_ollama', () => 'Running');
    bridge.answer('ollama_models', () => models('nomic-embed-text:latest'));
    expect(await downloadModel({ tag: 'nomic-embed-text', pause: noPause })).toEqual({ success: true });
    expect(bridge.callsOf('pull_ollama_model')).toEqual([]);
    expect(stored()).toEqual(['v1.1', 'nomic-embed-text']);
  });

  it.each([
    ['the model arrived anyway', ['phi3:mini'], { success: true }],
    ['the model is missing', [], { success: false, error: 'stream reset' }],
  ])('after a failed pull, when %s, reports %j', async (_case, after, expected) => {
    bridge.answer('init_ollama', () => 'Running');
    bridge.answer('ollama_models', () => []);
    bridge.answer('pull_ollama_model', () => {
      bridge.answer('ollama_models', () => models(...after));
      throw 'stream reset';
    });
    expect(await downloadModel({ tag: 'phi3:mini', pause: noPause })).toEqual(expected);
    expect(stored()[1]).toBe(expected.success ? 'phi3:mini' : null);
  });

  it('names a pull failure without text by its own words', async () => {
    bridge.answer('init_ollama', () => 'Running');
    bridge.answer('ollama_models', () => []);
    bridge.answer('pull_ollama_model', () => {
      throw '';
    });
    expect(await downloadModel({ tag: 'phi3:mini', pause: noPause })).toEqual({
      success: false,
      error: 'Gagal mengunduh model via Ollama.',
    });
  });

  it.each([
    ['the tags answer on the other loopback spelling', 'http://127.0.0.1:11434/api/tags', 'NotInstalled', true, true],
    ['a started server gets its grace pause', null, 'Started', false, true],
    ['only the model list answers', null, 'NotInstalled', true, true],
    ['nothing answers', null, 'NotInstalled', false, false],
  ])('reachability: %s', async (_case, answeringUrl, state, listAnswers, reachable) => {
    fetchDouble.mockImplementation(async (url) =>
      String(url) === answeringUrl ? new Response('{"models":[]}') : Promise.reject(new TypeError('Failed to fetch')),
    );
    bridge.answer('init_ollama', () => state);
    if (listAnswers) bridge.answer('ollama_models', () => models('phi3:mini'));
    else if (state === 'Started') bridge.answer('ollama_models', () => models('phi3:mini'));
    const pause = vi.fn(noPause);
    const result = await downloadModel({ tag: 'phi3:mini', serverUrl: 'http://localhost:11434', pause });
    expect(result).toEqual(reachable ? { success: true } : { success: false, error: SERVER_NOT_RUNNING });
    expect(pause.mock.calls).toEqual(state === 'Started' ? [[600]] : []);
  });
});

describe('downloading outside the program', () => {
  const stream = (...parts: string[]) =>
    new Response(
      new ReadableStream({
        start(controller) {
          for (const part of parts) controller.enqueue(new TextEncoder().encode(part));
          controller.close();
        },
      }),
    );

  beforeEach(() => {
    bridgePresent.value = false;
  });

  it('reads the pull stream itself, lines split across chunks, and cleans up through the server', async () => {
    const requests: [string, RequestInit | undefined][] = [];
    fetchDouble.mockImplementation(async (url, init) => {
      requests.push([String(url), init]);
      if (String(url).endsWith('/api/pull'))
        return stream('{"status":"pulling","total":2097152,"comp', 'leted":1048576}\nnot json\n{"status":"success"}');
      if (String(url).endsWith('/api/tags')) return new Response('{"models":[{"name":"hf.co/a/tavrelo-qwen-old"}]}');
      return new Response('');
    });
    const seen: string[] = [];
    const result = await downloadModel({ tag: 'hf.co/b/tavrelo-qwen-new', serverUrl: 'http://localhost:9', onProgress: (p) => seen.push(p.status) });
    expect(result).toEqual({ success: true });
    expect(seen).toEqual(['50% (1/2 MB)', 'success']);
    expect(JSON.parse(String(requests.find(([url]) => url.endsWith('/api/pull'))?.[1]?.body))).toEqual({
      name: 'hf.co/b/tavrelo-qwen-new',
      stream: true,
    });
    const deletion = requests.find(([url]) => url.endsWith('/api/delete'));
    expect([deletion?.[1]?.method, deletion?.[1]?.body]).toEqual(['DELETE', '{"name":"hf.co/a/tavrelo-qwen-old"}']);
  });

  it.each([
    ['an error line', () => stream('{"status":"pulling"}\n{"error":"pull model manifest: file does not exist"}\n'), 'pull model manifest: file does not exist'],
    ['an unsuccessful status', () => new Response('nope', { status: 404, statusText: 'Not Found' }), 'HTTP 404 Not Found'],
    ['a missing body', () => new Response(null), 'Response body stream tidak tersedia.'],
  ])('fails on %s', async (_case, reply, error) => {
    fetchDouble.mockImplementation(async (url) => (String(url).endsWith('/api/pull') ? reply() : new Response('{"models":[]}')));
    expect(await downloadModel({ tag: 'phi3:mini', serverUrl: 'http://localhost:9' })).toEqual({ success: false, error });
    expect(stored()).toEqual([null, null]);
  });
});
