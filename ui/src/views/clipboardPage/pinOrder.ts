import type { ClipboardRow } from '../clipboardMenu/types';

export type PinMove = -1 | 1;

// The favourites shown, in their order, with `id` moved one place up (-1) or down (1); null when
// it is not a favourite or already at that end. The list heads the history, so its order is the
// pin order.
export function movedPinOrder(rows: readonly ClipboardRow[], id: number, move: PinMove): number[] | null {
  const favorites = rows.filter((row) => row.is_favorite).map((row) => row.id);
  const from = favorites.indexOf(id);
  const to = from + move;
  if (from < 0 || to < 0 || to >= favorites.length) return null;
  [favorites[from], favorites[to]] = [favorites[to]!, favorites[from]!];
  return favorites;
}
