// Fills the program's library for the benchmarks that measure a large one.
import { openLibrary } from '../../tests/e2e/library.mjs';

const BATCH = 50;

// Adds numbered snippets ("bench00042") until the library holds `target` of them; a library
// that holds them from an earlier run is kept.
export async function fillLibrary(browser, target) {
  const library = await openLibrary(browser);
  const have = (await library.command('get_snippet_summaries')).length;
  for (let from = have; from < target; from += BATCH) {
    const batch = [];
    for (let n = from; n < Math.min(from + BATCH, target); n += 1) {
      const id = String(n).padStart(5, '0');
      batch.push(library.add(`bench${id}`, `Bench snippet text number ${id}`, `Bench ${id}`));
    }
    await Promise.all(batch);
  }
  await library.close();
}
