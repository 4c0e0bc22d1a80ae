// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { clampToPage, cornerStyle, readStoredPoint } from './overlayPlacement';

describe('in-page overlay placement', () => {
  it.each([
    [{ x: 500, y: 300 }, { x: 500, y: 300 }],
    [{ x: -40, y: 2 }, { x: 10, y: 10 }],
    [{ x: 1000, y: 900 }, { x: 740, y: 700 }],
  ])('keeps %o within the page as %o', (point, kept) => {
    expect(clampToPage(point, 1000, 800)).toEqual(kept);
  });

  it('never places the panel above or left of the margin on a page smaller than the panel', () => {
    expect(clampToPage({ x: 100, y: 100 }, 200, 50)).toEqual({ x: 10, y: 10 });
  });

  it.each([
    ['top-left', { top: 20, left: 20 }],
    ['top-center', { top: 20, left: '50%', transform: 'translateX(-50%)' }],
    ['top-right', { top: 20, right: 20 }],
    ['bottom-left', { bottom: 20, left: 20 }],
    ['bottom-right', { bottom: 20, right: 20 }],
    ['custom', { bottom: 20, right: 20 }],
  ] as const)('sits 20 px from the %s corner', (position, style) => {
    expect(cornerStyle(position)).toEqual(style);
  });

  it.each([
    ['{"x": 12, "y": 40}', { x: 12, y: 40 }],
    ['{"x": "12", "y": 40}', null],
    ['[1, 2]', null],
    ['not json', null],
    [null, null],
  ])('reads the stored position %s', (text, point) => {
    expect(readStoredPoint(text)).toEqual(point);
  });
});
