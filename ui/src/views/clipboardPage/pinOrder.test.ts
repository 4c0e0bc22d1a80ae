// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { movedPinOrder } from './pinOrder';

const row = (id: number, is_favorite: boolean) => ({
  id,
  is_favorite,
  content: '',
  content_type: 'Text',
  source_app: null,
  created_at: '',
  image_data: null,
});
// Favourites 4, 2, 9 head the list; 7 and 5 are plain entries.
const ROWS = [row(4, true), row(2, true), row(9, true), row(7, false), row(5, false)];

describe('moving a favourite in the pin order', () => {
  it.each<[string, number, -1 | 1, number[] | null]>([
    ['the middle one up', 2, -1, [2, 4, 9]],
    ['the middle one down', 2, 1, [4, 9, 2]],
    ['the first one down', 4, 1, [2, 4, 9]],
    ['the first one up', 4, -1, null],
    ['the last one down', 9, 1, null],
    ['an entry that is no favourite', 7, -1, null],
    ['an entry not shown', 42, 1, null],
  ])('%s', (_, id, move, expected) => {
    expect(movedPinOrder(ROWS, id, move)).toEqual(expected);
  });
});
