import { fireEvent, render, screen } from '@testing-library/react';
import { createRef } from 'react';
import { beforeEach, describe, expect, it, vi } from 'vitest';

vi.mock('../services/sound', () => ({ playSound: vi.fn() }));
const { playSound } = await import('../services/sound');
const { Button } = await import('./Button');

describe('Button', () => {
  beforeEach(() => vi.mocked(playSound).mockClear());

  it.each([
    [{}, 'btn btn-primary'],
    [{ variant: 'ghost', size: 'sm' }, 'btn btn-ghost btn-sm'],
    [{ size: 'lg', iconOnly: true, className: 'extra' }, 'btn btn-primary btn-lg btn-icon extra'],
    [{ loading: true }, 'btn btn-primary btn-loading'],
  ] as const)('composes its classes from %j', (props, classes) => {
    render(<Button {...props}>Go</Button>);
    expect(screen.getByRole('button').className).toBe(classes);
  });

  it('plays its sound before the click handler', () => {
    const order: string[] = [];
    vi.mocked(playSound).mockImplementation(() => order.push('sound'));
    render(<Button soundEffect="switch_001.ogg" onClick={() => order.push('click')}>Go</Button>);
    fireEvent.click(screen.getByRole('button'));
    expect(order).toEqual(['sound', 'click']);
    expect(playSound).toHaveBeenCalledWith('switch_001.ogg');
  });

  it('plays nothing for an empty sound effect', () => {
    const onClick = vi.fn();
    render(<Button soundEffect="" onClick={onClick}>Go</Button>);
    fireEvent.click(screen.getByRole('button'));
    expect(playSound).not.toHaveBeenCalled();
    expect(onClick).toHaveBeenCalled();
  });

  it('ignores clicks while loading: no sound, no handler, a spinner in place of the icons', () => {
    const onClick = vi.fn();
    render(
      <Button loading leftIcon="L" rightIcon="R" onClick={onClick}>
        Go
      </Button>,
    );
    const button = screen.getByRole('button');
    fireEvent.click(button);
    expect(playSound).not.toHaveBeenCalled();
    expect(onClick).not.toHaveBeenCalled();
    expect(button.querySelector('.spinner')?.getAttribute('aria-hidden')).toBe('true');
    expect(button.querySelector('.btn-icon-left, .btn-icon-right')).toBeNull();
    expect(button.textContent).toBe('Go');
  });

  it('shows its icons, passes other attributes through and hands over its element', () => {
    const ref = createRef<HTMLButtonElement>();
    render(
      <Button ref={ref} leftIcon="L" rightIcon="R" title="hint" type="submit">
        Go
      </Button>,
    );
    const button = screen.getByRole('button');
    expect(ref.current).toBe(button);
    expect([button.getAttribute('title'), button.getAttribute('type'), button.textContent]).toEqual(['hint', 'submit', 'LGoR']);
  });
});
