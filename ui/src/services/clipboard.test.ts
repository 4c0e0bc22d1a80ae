import { readdirSync, readFileSync } from 'node:fs';
import { join, relative } from 'node:path';
import { describe, expect, it } from 'vitest';

const SOURCES = join(__dirname, '..');

function pageSources(folder: string): string[] {
  return readdirSync(folder, { withFileTypes: true }).flatMap((entry) => {
    const path = join(folder, entry.name);
    if (entry.isDirectory()) return pageSources(path);
    return /\.(ts|tsx)$/.test(entry.name) && !/\.test\.tsx?$/.test(entry.name) ? [path] : [];
  });
}

describe('page copies', () => {
  // The desktop's web view refuses a page's own clipboard writes; every copy goes through the
  // program's command (services/clipboard), so none may reach for the browser's clipboard.
  it('never use the web view clipboard', () => {
    const offenders = pageSources(SOURCES)
      .filter((path) => /navigator\s*\.\s*clipboard/.test(readFileSync(path, 'utf8')))
      .map((path) => relative(SOURCES, path));
    expect(offenders).toEqual([]);
  });
});
