// The snippet library of the running program, changed through the main window's commands.
import assert from 'node:assert/strict';
import { callCommand } from './in-page.mjs';
import { mainUrl } from './program.mjs';

// A command called from `page` that must succeed; resolves with its answer.
export async function pageCommand(page, name, args = {}) {
  const { status, answer } = await page.evaluate(callCommand, [name, args]);
  assert.equal(status, 200, `${name}: ${JSON.stringify(answer)}`);
  return answer;
}

// A page of the main window, whose commands may change the library.
export async function openLibrary(browser) {
  const page = await browser.context.newPage();
  await page.goto(mainUrl);
  await page.locator('[data-view]').first().waitFor();
  const command = (name, args = {}) => pageCommand(page, name, args);
  return {
    command,
    // Saves a plain text snippet; resolves with the saved snippet.
    add: (keyword, text, name = keyword) =>
      command('add_snippet', { keyword, snippetText: text, name, description: '', aiGenerated: false }),
    // Deletes every snippet, so that a test knows what the library holds.
    async clear() {
      for (const snippet of await command('get_snippet_summaries')) {
        await command('delete_snippet_cmd', { uuid: snippet.uuid });
      }
    },
    close: () => page.close(),
  };
}
