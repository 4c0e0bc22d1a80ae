import type { AttachmentItem } from '../types';

// Moving and removing entries; every `order` stays the entry's position.

export function moveAttachment(items: readonly AttachmentItem[], index: number, delta: -1 | 1): AttachmentItem[] {
  const other = index + delta;
  if (index < 0 || other < 0 || index >= items.length || other >= items.length) return [...items];
  const moved = [...items];
  moved[index] = { ...items[other]!, order: index };
  moved[other] = { ...items[index]!, order: other };
  return moved;
}

export function removeAttachment(items: readonly AttachmentItem[], index: number): AttachmentItem[] {
  return items.filter((_, position) => position !== index).map((item, order) => ({ ...item, order }));
}
