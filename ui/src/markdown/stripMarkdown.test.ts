// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { stripMarkdown } from './stripMarkdown';

describe('stripMarkdown', () => {
  it.each([
    ['empty text', '', ''],
    ['a heading, four line breaks, bold and a link', '## Heading\n\n\n\n**Bold** [link](https://x.example)', 'Heading\n\nBold link'],
    ['a table line of two cells', '| a | b |', 'a  |  b'],
    ['a table with its separator row', '| a | b |\n|---|---|\n| 1 | 2 |', 'a  |  b\n1  |  2'],
    ['a "<" without a later ">"', 'keep this < drop the rest', 'keep this'],
    ['a citation definition alone', '[1]: https://example.com "Title"', ''],
    ['a citation definition between lines', 'a\n[2](https://example.com)\nb', 'a\nb'],
    ['a fenced block with a language tag', 'x\n```js\nconst a = 1;   \n```\ny', 'x\nconst a = 1;\ny'],
    ['a fenced block on one line', '```a = 1```', 'a = 1'],
    ['CRLF line ends and a quote', '> quoted\r\nnext', 'quoted\nnext'],
    ['a horizontal rule', 'above\n---\nbelow', 'above\nbelow'],
    ['HTML line breaks and tags', 'a<br/>b<BR >c <b>d</b>', 'a\nb\nc d'],
    ['an image reference', '![the alt](https://x.example/i.png)', 'the alt'],
    ['inline code', 'run `npm ci` now', 'run npm ci now'],
    ['a display formula across lines', '$$\nx^2\n$$', 'x^2'],
    ['an inline formula', 'area $a b$ here', 'area a b here'],
    ['two amounts of money', 'from $5 to $10', 'from $5 to $10'],
    ['emphasis of every kind', '***a*** **b** __c__ *d* _e_ ~~f~~', 'a b c d e f'],
    ['trailing white space and runs of breaks', 'a  \n\n\n\nb\t', 'a\n\nb'],
  ])('reduces %s', (_, text, expected) => {
    expect(stripMarkdown(text)).toBe(expected);
  });
});
