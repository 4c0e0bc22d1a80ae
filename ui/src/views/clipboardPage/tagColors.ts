import type { TagWithColor } from './historyTypes';

export const DEFAULT_TAG_COLOR = '#808080';
const HEX_COLOR = /^#[0-9a-f]{6}$/i;

// A stored colour is any text a page once sent; only a plain "#rrggbb" colour is drawn.
export function drawnTagColor(color: string | undefined): string {
  return color !== undefined && HEX_COLOR.test(color) ? color : DEFAULT_TAG_COLOR;
}

export function tagColorMap(tags: readonly TagWithColor[]): ReadonlyMap<string, string> {
  return new Map(tags.map((tag) => [tag.tag, drawnTagColor(tag.color)]));
}
