// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { fileExtension, fileTypeTooltip, formatAge, quotedPath } from './fileTexts';

const NOW = Date.UTC(2026, 5, 1, 12, 0, 0);
const SECOND = 1000;

describe('formatAge', () => {
  it.each([
    ['a time in the future', NOW + 30 * SECOND, '0s ago'],
    ['half a second ago', NOW - 500, '0s ago'],
    ['59 seconds', NOW - 59 * SECOND, '59s ago'],
    ['60 seconds', NOW - 60 * SECOND, '1m ago'],
    ['90 seconds', NOW - 90 * SECOND, '1m ago'],
    ['59 minutes 59 seconds', NOW - 3599 * SECOND, '59m ago'],
    ['one hour', NOW - 3600 * SECOND, '1h ago'],
    ['23 hours 59 minutes', NOW - (24 * 3600 - 60) * SECOND, '23h ago'],
    ['25 hours', NOW - 25 * 3600 * SECOND, '1d ago'],
    ['400 days', NOW - 400 * 24 * 3600 * SECOND, '400d ago'],
  ])('%s gives %s', (_what, modifiedMs, text) => {
    expect(formatAge(modifiedMs, NOW)).toBe(text);
  });
});

describe('file type', () => {
  it.each([
    ['report.PDF', 'pdf', 'PDF File'],
    ['archive.tar.gz', 'gz', 'GZ File'],
    ['README', undefined, 'File'],
    ['trailing.', undefined, 'File'],
    ['.bashrc', 'bashrc', 'BASHRC File'],
  ])('%s has the extension %s and the tooltip "%s"', (name, extension, tooltip) => {
    expect(fileExtension(name)).toBe(extension);
    expect(fileTypeTooltip(fileExtension(name))).toBe(tooltip);
  });
});

describe('quotedPath', () => {
  it.each([
    ['C:/Users/ann/Downloads/a b.pdf', '"C:\\Users\\ann\\Downloads\\a b.pdf"'],
    ['  "C:\\Users\\ann\\Downloads\\x.zip"  ', '"C:\\Users\\ann\\Downloads\\x.zip"'],
    ['\\\\?\\C:\\Downloads\\long.iso', '"C:\\Downloads\\long.iso"'],
    // One quote is removed from each end, no more: the inner one stays.
    ['""C:\\a.txt""', '""C:\\a.txt""'],
  ])('%s is copied as %s', (path, quoted) => {
    expect(quotedPath(path)).toBe(quoted);
  });
});
