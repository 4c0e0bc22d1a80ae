// The program under test talks to the fake model server that tests/e2e/run.sh started: the
// main window's commands reach it, and what a test scripts there is what the program sees.
import assert from 'node:assert/strict';
import { afterEach, describe, it } from 'node:test';
import { requests, reset, scriptGenerate, setModels } from './fake_model.mjs';
import { invokeAsMain } from './program.mjs';

describe('fake model server', () => {
  afterEach(() => reset());

  it('answers the status, the model list and the metadata the test scripted', async () => {
    assert.equal(await invokeAsMain('init_ollama'), 'Running');
    assert.equal(await invokeAsMain('ollama_status'), true);

    await setModels(['llama3.2:3b', { name: 'nomic-embed-text', size: 274302450 }]);
    assert.deepEqual(await invokeAsMain('ollama_refresh_models'), [
      { name: 'llama3.2:3b', size: null },
      { name: 'nomic-embed-text', size: 274302450 },
    ]);

    await scriptGenerate('```json\n{"name":"Greeting"}\n```');
    assert.equal(
      await invokeAsMain('generate_snippet_metadata', { content: 'Hello world' }),
      '```json\n{"name":"Greeting"}\n```',
    );
    // Earlier files' images and snippet drafts reach the same route in the background.
    const sent = (await requests('/api/generate')).filter((request) => request.json?.prompt === 'Hello world');
    assert.equal(sent.length, 1, JSON.stringify(sent.map((request) => request.json)));
  });
});
