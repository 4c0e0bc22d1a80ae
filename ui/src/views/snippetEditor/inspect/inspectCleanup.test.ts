import { describe, expect, it } from 'vitest';
import { cleanInspectSelector, cleanInspectUrl } from './inspectCleanup';

describe('inspect panel clean-up', () => {
  it.each([
    ['host/page', 'https://host/page'],
    ['  host/page  ', 'https://host/page'],
    ['HTTP://host', 'https://host'],
    ['http://host/a?b=c', 'https://host/a?b=c'],
    ['HTTPS://Host/Page', 'HTTPS://Host/Page'],
    ['https://host', 'https://host'],
    ['ftp://host', 'https://ftp://host'],
    ['   ', ''],
  ])('address %j becomes %j', (typed, cleaned) => expect(cleanInspectUrl(typed)).toBe(cleaned));

  it.each([
    ["document.querySelectorAll( '.item' )", '.item'],
    ['document.querySelector("#total")', '#total'],
    ["$('#total')", '#total'],
    ['$$( " .row > td " )', '.row > td'],
    ["copy(document.querySelector('h1'))", 'h1'],
    [`document.querySelector("a[href='x']")`, `a[href='x']`],
    ["$('.a'), $('.b')", '.a'],
    ['  .price  ', '.price'],
    ['document.querySelector(.bare)', 'document.querySelector(.bare)'],
    ['', ''],
  ])('selector %j becomes %j', (typed, cleaned) => expect(cleanInspectSelector(typed)).toBe(cleaned));
});
