// @vitest-environment node
import { describe, expect, it } from 'vitest';
import type { AttachmentItem } from '../types';
import { moveAttachment, removeAttachment } from './attachmentOrder';

const entry = (id: string, order: number): AttachmentItem => ({
  id,
  type: 'file',
  file_name: `${id}.txt`,
  file_type: 'txt',
  file_path: null,
  image_data: null,
  file_size: 1,
  order,
});
const THREE = [entry('a', 0), entry('b', 1), entry('c', 2)];
const summary = (items: AttachmentItem[]) => items.map((item) => `${item.id}${item.order}`).join(' ');

describe('attachment order', () => {
  it.each([
    ['the last up', 2, -1, 'a0 c1 b2'],
    ['the first down', 0, 1, 'b0 a1 c2'],
    ['the first up (no change)', 0, -1, 'a0 b1 c2'],
    ['the last down (no change)', 2, 1, 'a0 b1 c2'],
  ] as const)('moving %s', (_, index, delta, expected) => {
    expect(summary(moveAttachment(THREE, index, delta))).toBe(expected);
  });

  it.each([
    [0, 'b0 c1'],
    [1, 'a0 c1'],
    [2, 'a0 b1'],
  ])('removing entry %i renumbers from 0', (index, expected) => {
    expect(summary(removeAttachment(THREE, index))).toBe(expected);
  });
});
