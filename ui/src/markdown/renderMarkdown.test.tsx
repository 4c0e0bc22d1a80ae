import { fireEvent, render } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { renderMarkdown, type RenderMarkdownOptions } from './renderMarkdown';

vi.mock('./openExternalUrl', () => ({ openExternalUrl: vi.fn(async () => {}) }));
vi.mock('./MathRenderer', () => ({
  MathRenderer: ({ latex, displayMode }: { latex: string; displayMode?: boolean }) => (
    <span data-math={displayMode ? 'display' : 'inline'}>{latex}</span>
  ),
}));

const { openExternalUrl } = await import('./openExternalUrl');

function show(text: string, options?: RenderMarkdownOptions): HTMLElement {
  const { container } = render(<div className="chat-md">{renderMarkdown(text, options)}</div>);
  return container.firstElementChild as HTMLElement;
}

describe('renderMarkdown blocks', () => {
  it('gives nothing for empty text', () => {
    expect(renderMarkdown('')).toEqual([]);
  });

  it.each([
    ['fence with a language tag', '```js\nlet a = 1;\n```', 'let a = 1;\n'],
    ['fence on one line', '```x = 2```', 'x = 2'],
  ])('renders a code block: %s', (_, text, code) => {
    const block = show(text).querySelector('pre.chat-code-block > code');
    expect(block?.textContent).toBe(code);
  });

  it('shows an unclosed fence as a text line', () => {
    const root = show('```js\nlet a');
    expect(root.querySelector('pre')).toBeNull();
    expect(root.textContent).toBe('```jslet a');
  });

  it('keeps markdown inside code blocks literal', () => {
    expect(show('```\n**not bold** <b>x</b>\n```').querySelector('strong')).toBeNull();
  });

  it.each([
    ['a display formula', '$$x^2$$', 'display', 'x^2'],
    ['a display formula with surrounding space', '$$ \\frac{a}{b} \n$$', 'display', '\\frac{a}{b}'],
    ['an inline formula', 'so $x+1$ holds', 'inline', 'x+1'],
  ])('renders %s', (_, text, mode, source) => {
    const math = show(text).querySelector(`[data-math="${mode}"]`);
    expect(math?.textContent).toBe(source);
  });

  it.each([
    ['four dollar signs', '$$$$'],
    ['two amounts of money', 'It costs $5 and $10 today'],
    ['a formula starting with a blank', 'a $ x$ b'],
  ])('has no formula for %s', (_, text) => {
    const root = show(text);
    expect(root.querySelector('[data-math]')).toBeNull();
    expect(root.textContent).toBe(text);
  });

  it('keeps a bullet list of "-" and "*" items as one list', () => {
    const lists = show('- one\n* two').querySelectorAll('ul.chat-md-list');
    expect(lists).toHaveLength(1);
    expect([...lists[0]!.querySelectorAll('li')].map((li) => li.textContent)).toEqual(['one', 'two']);
  });

  it('does not take an indented item for a list item', () => {
    const root = show('  - indented');
    expect(root.querySelector('ul')).toBeNull();
    expect(root.textContent).toBe('  - indented');
  });

  it('numbers a list from 1 whatever numbers the text has', () => {
    const list = show('3. first\n7. second').querySelector('ol.chat-md-list');
    expect([...list!.querySelectorAll('li')].map((li) => li.textContent)).toEqual(['first', 'second']);
    expect(list!.getAttribute('start')).toBeNull();
  });

  it('renders a table of a header, a separator and two rows', () => {
    const table = show('| a | b |\n|---|:-:|\n| 1 | 2 |\n| 3 | 4 |').querySelector('table.chat-md-table')!;
    expect([...table.querySelectorAll('thead th')].map((th) => th.textContent)).toEqual(['a', 'b']);
    expect([...table.querySelectorAll('tbody tr')].map((tr) => tr.textContent)).toEqual(['12', '34']);
  });

  it.each([
    ['a separator row alone', '|---|---|'],
    ['a table line with trailing spaces', '| a | b |  '],
  ])('shows %s as a text line', (_, text) => {
    const root = show(text);
    expect(root.querySelector('table')).toBeNull();
    expect(root.textContent).toBe(text);
  });

  it.each([
    ['# Title', 'H1', 'Title'],
    ['## Title ##', 'H2', 'Title ##'],
    ['###### Six', 'H6', 'Six'],
  ])('renders the heading %s', (text, tag, content) => {
    const heading = show(text).querySelector('.chat-md-heading')!;
    expect(heading.tagName).toBe(tag);
    expect(heading.textContent).toBe(content);
  });

  it.each([['####### seven'], ['#word'], ['---'], ['> quote']])('keeps %s an ordinary line', (text) => {
    const root = show(text);
    expect(root.querySelector('.chat-md-heading, hr, blockquote')).toBeNull();
    expect(root.textContent).toBe(text);
  });

  it('puts every line on its own line, a blank line as a break', () => {
    const root = show('one\n\ntwo');
    expect([...root.children].map((child) => child.tagName)).toEqual(['SPAN', 'BR', 'BR', 'SPAN', 'BR']);
  });

  it('never interprets HTML', () => {
    const root = show('<b>bold</b> <img src=x onerror=alert(1)>');
    expect(root.querySelector('b, img')).toBeNull();
    expect(root.textContent).toBe('<b>bold</b> <img src=x onerror=alert(1)>');
  });
});

describe('renderMarkdown inline', () => {
  it('renders bold holding inline code', () => {
    const strong = show('**use `npm ci`**').querySelector('strong');
    expect(strong?.querySelector('code.chat-inline-code')?.textContent).toBe('npm ci');
  });

  it.each([
    ['***both***', 'strong > em', 'both'],
    ['__under__', 'strong', 'under'],
    ['*star*', 'em', 'star'],
    ['snake_case_name', 'em', 'case'],
  ])('renders emphasis in %s', (text, selector, content) => {
    expect(show(text).querySelector(selector)?.textContent).toBe(content);
  });

  it('renders an http link with its tooltip, and leaves other schemes as typed', () => {
    const root = show('[docs](https://example.com/a) [up](HTTPS://example.com) [f](ftp://x)');
    const links = root.querySelectorAll('a.chat-link');
    expect(links).toHaveLength(1);
    expect(links[0]!.getAttribute('title')).toBe('https://example.com/a (Ctrl+Click or Click to open in browser)');
    expect(root.textContent).toContain('[up](HTTPS://example.com)');
    expect(root.textContent).toContain('[f](ftp://x)');
  });

  it('opens a link through the guard and keeps the click from the page', () => {
    const onOuterClick = vi.fn();
    const { container } = render(<div onClick={onOuterClick}>{renderMarkdown('[go](https://example.com)')}</div>);
    fireEvent.click(container.querySelector('a')!);
    expect(openExternalUrl).toHaveBeenCalledWith('https://example.com');
    expect(onOuterClick).not.toHaveBeenCalled();
  });

  it('shows an image reference as "!" and a link', () => {
    const root = show('![alt](https://example.com/i.png)');
    expect(root.textContent).toBe('!alt');
    expect(root.querySelector('img')).toBeNull();
  });
});

describe('renderMarkdown citations', () => {
  beforeEach(() => vi.mocked(openExternalUrl).mockClear());

  it('links a citation to its definition line, with a three-line tooltip', () => {
    const root = show('[1]: https://a.example/x "Paper"\nSee [1].');
    const pills = root.querySelectorAll('a.chat-citation-pill.chat-citation-clickable');
    expect(pills).toHaveLength(2);
    expect(pills[1]!.getAttribute('title')).toBe('[1] Paper\nhttps://a.example/x\n(Ctrl+Click or Click to open in browser)');
    expect(pills[1]!.textContent).toBe('[1]');
    expect(pills[1]!.getAttribute('rel')).toBe('noopener noreferrer');
  });

  it('links to the sources by position and shows an unknown number as a plain pill', () => {
    const sources = [{ url: 'https://one.example' }, { url: 'https://two.example', domain: 'two.example' }];
    const root = show('[2] and [3]', { sources });
    const link = root.querySelector('a.chat-citation-pill')!;
    expect(link.getAttribute('href')).toBe('https://two.example');
    expect(link.getAttribute('title')).toBe('[2] two.example\nhttps://two.example\n(Ctrl+Click or Click to open in browser)');
    const plain = root.querySelector('span.chat-citation-pill')!;
    expect(plain.textContent).toBe('[3]');
    expect(plain.getAttribute('title')).toBe('Referenced source [3]');
  });

  it('gives a two-line tooltip without a title', () => {
    const pill = show('[4](https://four.example)\n[4]').querySelectorAll('a.chat-citation-pill')[1]!;
    expect(pill.getAttribute('title')).toBe('Source [4]: https://four.example\n(Ctrl+Click or Click to open in browser)');
  });

  it('lets a later definition replace an earlier one', () => {
    const root = show('[1] https://old.example\n[1] https://new.example\n[1]');
    const pills = root.querySelectorAll('a.chat-citation-pill');
    expect(pills[pills.length - 1]!.getAttribute('href')).toBe('https://new.example');
  });

  it('prefers the citation over a link whose text is a number', () => {
    const root = show('[7](https://seven.example)');
    expect(root.querySelector('a.chat-link')).toBeNull();
    expect(root.textContent).toBe('[7](https://seven.example)');
  });

  it('opens a citation on Enter', () => {
    const root = show('[1]: https://a.example/x\n[1]');
    fireEvent.keyDown(root.querySelectorAll('a.chat-citation-pill')[1]!, { key: 'Enter' });
    expect(openExternalUrl).toHaveBeenCalledWith('https://a.example/x');
  });
});
