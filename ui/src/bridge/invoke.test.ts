import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { invoke, invokePlugin } from './invoke';

function addMeta(name: string, content: string) {
  const meta = document.createElement('meta');
  meta.name = name;
  meta.content = content;
  document.head.appendChild(meta);
}

function reply(status: number, body: string | Uint8Array, contentType = 'application/json') {
  return vi.fn(async () => new Response(body as BodyInit, { status, headers: { 'Content-Type': contentType } }));
}

describe('invoke', () => {
  beforeEach(() => addMeta('tavrelo-window-token', 'secret-token'));
  afterEach(() => vi.unstubAllGlobals());

  it('posts the JSON arguments with the window token and answers the JSON result', async () => {
    const fetch = reply(200, '{"value":"dark"}');
    vi.stubGlobal('fetch', fetch);
    expect(await invoke('get_preference', { key: 'theme' })).toEqual({ value: 'dark' });
    const [url, init] = fetch.mock.calls[0] as unknown as [string, RequestInit];
    expect(url).toBe('/ipc/get_preference');
    expect(init.method).toBe('POST');
    expect(init.body).toBe('{"key":"theme"}');
    expect(init.headers).toMatchObject({ 'X-Tavrelo-Window': 'secret-token', 'Content-Type': 'application/json' });
  });

  it('sends an empty object without arguments and answers null for an empty body', async () => {
    const fetch = reply(200, 'null');
    vi.stubGlobal('fetch', fetch);
    expect(await invoke('refresh_global_shortcuts')).toBeNull();
    expect((fetch.mock.calls[0] as unknown as [string, RequestInit])[1].body).toBe('{}');
  });

  it('sends bytes raw', async () => {
    const fetch = reply(200, 'true');
    vi.stubGlobal('fetch', fetch);
    const bytes = new Uint8Array([1, 2, 3]);
    await invoke('stage_attachment_bytes', bytes);
    const init = (fetch.mock.calls[0] as unknown as [string, RequestInit])[1];
    expect(init.body).toBe(bytes);
    expect(init.headers).toMatchObject({ 'Content-Type': 'application/octet-stream' });
  });

  it('hands back a bytes reply as an ArrayBuffer, byte for byte', async () => {
    // Bytes that are not JSON, nor valid UTF-8 text.
    vi.stubGlobal('fetch', reply(200, new Uint8Array([0x89, 0x50, 0x00, 0xff]), 'application/octet-stream'));
    const answer = await invoke<ArrayBuffer>('plugin:fs|read_file', { path: '/home/u/a.png' });
    expect(answer).toBeInstanceOf(ArrayBuffer);
    expect(Array.from(new Uint8Array(answer))).toEqual([0x89, 0x50, 0x00, 0xff]);
  });

  it('reads an error as text even when the failure came as bytes', async () => {
    vi.stubGlobal('fetch', reply(400, '"Failed to read file: not a regular file"', 'application/octet-stream'));
    await expect(invoke('plugin:fs|read_file', { path: '/tmp' })).rejects.toBe('Failed to read file: not a regular file');
  });

  it.each([
    [400, '"Database not initialized"', 'Database not initialized'],
    [403, '"Command plugin:window|destroy not allowed by ACL"', 'Command plugin:window|destroy not allowed by ACL'],
    [500, 'not json', 'not json'],
    [502, '', 'Command failed with status 502'],
  ])('rejects a %i answer with the error text unchanged', async (status, body, text) => {
    vi.stubGlobal('fetch', reply(status, body));
    await expect(invoke('get_preference', { key: 'x' })).rejects.toBe(text);
  });

  it('names framework commands as the permission table does, escaped in the path', async () => {
    const fetch = reply(200, 'null');
    vi.stubGlobal('fetch', fetch);
    await invokePlugin('event', 'emit', { event: 'x', payload: null });
    expect((fetch.mock.calls[0] as unknown as [string])[0]).toBe('/ipc/plugin%3Aevent%7Cemit');
  });
});
