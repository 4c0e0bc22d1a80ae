import { describe, expect, it } from 'vitest';
import { addReferenceFiles, parseReferenceDocuments, sizeInKb, TOO_MANY_DOCUMENTS } from './referenceDocuments';

const file = (name: string, content = 'x') => new File([content], name);
const held = (count: number) => Array.from({ length: count }, (_, index) => ({ name: `${index}.md`, size: 1, content: '' }));

describe('the reference documents', () => {
  it('reads text files whole and skips the others by name', async () => {
    const outcome = await addReferenceFiles([], [file('a.MD', 'hello'), file('b.pdf'), file('c.toml', 'k=1')]);
    expect(outcome.documents).toEqual([
      { name: 'a.MD', size: 5, content: 'hello' },
      { name: 'c.toml', size: 3, content: 'k=1' },
    ]);
    expect(outcome.messages).toEqual(['Skipped b.pdf - Only text-based files are supported currently.']);
  });

  it('holds at most ten', async () => {
    expect((await addReferenceFiles([], Array.from({ length: 11 }, (_, i) => file(`${i}.txt`)))).messages).toEqual([
      TOO_MANY_DOCUMENTS,
    ]);
    expect((await addReferenceFiles(held(10), [file('a.txt')])).documents).toHaveLength(10);
    const topped = await addReferenceFiles(held(9), [file('a.txt'), file('b.txt')]);
    expect(topped.documents.map((document) => document.name).slice(-1)).toEqual(['a.txt']);
    expect(topped.messages).toEqual([TOO_MANY_DOCUMENTS]);
  });

  it('keeps only usable stored entries and shows sizes in KB with one decimal', () => {
    expect(parseReferenceDocuments('[{"name":"a","content":"b","size":1},{"name":"x"},3]')).toEqual([
      { name: 'a', content: 'b', size: 1 },
    ]);
    expect(parseReferenceDocuments('nope')).toEqual([]);
    expect(sizeInKb(1536)).toBe('1.5 KB');
  });
});
