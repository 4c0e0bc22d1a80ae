import { afterEach, describe, expect, it } from 'vitest';
import { describeSurface, findWindowSurface } from './windowDrawing';

function page(html: string): HTMLElement {
  const root = document.createElement('div');
  root.innerHTML = html;
  document.body.append(root);
  return root;
}

afterEach(() => {
  document.body.innerHTML = '';
});

describe('findWindowSurface', () => {
  it('finds the first element that paints a background, below transparent wrappers', () => {
    const root = page(
      '<div style="background: transparent"><div style="background-color: rgba(0, 0, 0, 0)">' +
        '<div id="card" style="background-color: rgb(20, 30, 40); border-top-left-radius: 12px"></div>' +
        '</div></div>',
    );
    const card = findWindowSurface(root);
    expect(card?.id).toBe('card');
    expect(describeSurface(card!)).toMatchObject({ radius: 12, color: 'rgb(20, 30, 40)' });
  });

  it('finds nothing on a page that paints no background within a few levels', () => {
    expect(findWindowSurface(page('<div><div><div><div><div><p style="background: red"></p></div></div></div></div></div>'))).toBeNull();
    expect(findWindowSurface(null)).toBeNull();
  });
});
