// Timings of the snippet editor in the main window, against a program started with the test
// control on a data folder of its own:
//   TAVRELO_MAIN_URL=<printed address> TAVRELO_DATA_DIR=<its data folder> \
//     node bench/webui/snippet-editor.mjs [runs]
// It measures, in the page's own clock:
//  - rich text open: from the click on a stored 50 KB Rich Text snippet's row to the frame after
//    its text is in the editable rich editor (the first run also loads the editor's code);
//  - image added: from the drop of a 10 MiB image on the window to the frame after its line shows
//    in the attachment list (the program's drop event, the read through the bridge, the inline
//    data address).
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { launchBrowser } from '../../tests/e2e/browser.mjs';
import { openLibrary } from '../../tests/e2e/library.mjs';
import { control, mainUrl } from '../../tests/e2e/program.mjs';
import { report } from './timings.mjs';

const runs = Number(process.argv[2] ?? 7);
const RICH_KEYWORD = `//bench-rich-${Date.now().toString(36)}`;
const RICH_MARKER = 'closing paragraph of the bench';
const IMAGE_BYTES = 10 * 1024 * 1024;

// About 50 KB of formatted paragraphs and lists.
function richText() {
  const parts = [];
  for (let n = 0; parts.join('').length < 50_000; n += 1) {
    parts.push(`<p>Paragraph ${n} with <strong>bold</strong>, <em>italic</em> and <u>underlined</u> words.</p>`);
    if (n % 10 === 0) parts.push(`<ul><li>Item ${n}a</li><li>Item ${n}b</li></ul><h2>Section ${n}</h2>`);
  }
  parts.push(`<p>${RICH_MARKER}</p>`);
  return parts.join('');
}

// Resolves, in the page, with the time of the frame after `selector` first holds `text`.
function frameAfterText([selector, text]) {
  return new Promise((resolve) => {
    const check = () => {
      const element = document.querySelector(selector);
      if (!element || !element.textContent.includes(text)) return false;
      observer.disconnect();
      requestAnimationFrame(() => resolve(performance.now()));
      return true;
    };
    const observer = new MutationObserver(check);
    observer.observe(document, { childList: true, subtree: true, characterData: true });
    check();
  });
}

async function openMain(browser) {
  const page = await browser.context.newPage();
  await page.setViewportSize({ width: 1100, height: 800 });
  await page.goto(mainUrl);
  await page.locator('[data-view="App"]').waitFor();
  return page;
}

async function richTextOpen(browser) {
  const page = await openMain(browser);
  const details = commandTimes(page, 'get_snippet_detail');
  const row = page.getByText(RICH_KEYWORD, { exact: true }).first();
  await row.waitFor();
  await page.evaluate(() => {
    window.__clickAt = null;
    document.addEventListener('click', () => (window.__clickAt ??= performance.now()), { capture: true, once: true });
  });
  const shown = page.evaluate(frameAfterText, ['.ProseMirror[contenteditable="true"]', RICH_MARKER]);
  await row.click();
  const editableAt = await shown;
  const elapsed = editableAt - (await page.evaluate(() => window.__clickAt));
  await page.close();
  return { elapsed, read: details[0] };
}

// The time the program took to answer a command, from the request's start to the reply's end.
function commandTimes(page, command) {
  const times = [];
  page.on('requestfinished', (request) => {
    if (decodeURIComponent(new URL(request.url()).pathname) === `/ipc/${command}`) times.push(request.timing().responseEnd);
  });
  return times;
}

async function imageAdded(browser, path) {
  const page = await openMain(browser);
  const reads = commandTimes(page, 'plugin:fs|read_file');
  await page.getByRole('button', { name: '+ New Snippet' }).first().click();
  await page.getByRole('button', { name: '🖼️ Image' }).click();
  await page.locator('.attachment-drop-zone').waitFor();
  const shown = page.evaluate(frameAfterText, ['.attachment-list', 'bench-image.png']);
  const droppedAt = await page.evaluate(() => performance.now());
  await control('drop-files', { label: 'main', paths: [path] });
  const elapsed = (await shown) - droppedAt;
  await page.close();
  return { elapsed, read: reads[0] };
}

const folder = mkdtempSync(join(tmpdir(), 'tavrelo-editor-bench-'));
const imagePath = join(folder, 'bench-image.png');
const image = Buffer.alloc(IMAGE_BYTES, 0x5a);
Buffer.from('89504e470d0a1a0a', 'hex').copy(image);
writeFileSync(imagePath, image);

const browser = await launchBrowser();
try {
  const library = await openLibrary(browser);
  await library.command('add_snippet', {
    keyword: RICH_KEYWORD,
    snippetText: richText(),
    name: 'Bench rich text',
    description: '',
    aiGenerated: false,
    contentType: 'RichText',
  });
  await library.close();

  const samples = {
    'rich text open': [],
    '  of which get_snippet_detail': [],
    'image added': [],
    '  of which plugin:fs|read_file': [],
  };
  for (let run = 0; run < runs; run += 1) {
    const rich = await richTextOpen(browser);
    samples['rich text open'].push(rich.elapsed);
    samples['  of which get_snippet_detail'].push(rich.read);
    const image = await imageAdded(browser, imagePath);
    samples['image added'].push(image.elapsed);
    samples['  of which plugin:fs|read_file'].push(image.read);
  }
  for (const [name, values] of Object.entries(samples)) report(name, values);
} finally {
  await browser.close();
  rmSync(folder, { recursive: true, force: true });
}
