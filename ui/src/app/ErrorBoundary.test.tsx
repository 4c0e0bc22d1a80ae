import { fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

vi.mock('../services/sound', () => ({ playSound: vi.fn() }));
vi.mock('./reload', async (original) => ({ ...(await original<object>()), reloadWithFreshModules: vi.fn() }));
const { playSound } = await import('../services/sound');
const { reloadWithFreshModules } = await import('./reload');
const { ErrorBoundary } = await import('./ErrorBoundary');

function Thrower({ message }: { message: string }): never {
  throw new Error(message);
}

function renderFailing(message: string) {
  return render(
    <ErrorBoundary>
      <Thrower message={message} />
    </ErrorBoundary>,
  );
}

describe('ErrorBoundary', () => {
  let reload: ReturnType<typeof vi.fn>;
  beforeEach(() => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    reload = vi.fn();
    vi.spyOn(window, 'location', 'get').mockReturnValue({ ...window.location, reload } as Location);
  });
  afterEach(() => vi.mocked(reloadWithFreshModules).mockClear());

  it('replaces the window with the message and logs the error', () => {
    renderFailing('view exploded');
    expect(screen.getByRole('alert').textContent).toContain('view exploded');
    expect(screen.getByRole('heading').textContent).toBe('Something went wrong');
    expect(console.error).toHaveBeenCalledWith('Uncaught error:', expect.any(Error), expect.any(String));
  });

  it('shows the fixed text for an empty message', () => {
    renderFailing('');
    expect(screen.getByRole('alert').textContent).toContain('An unexpected error occurred.');
  });

  it('speaks Indonesian under an Indonesian browser language', () => {
    vi.spyOn(navigator, 'language', 'get').mockReturnValue('id-ID');
    renderFailing('x');
    expect(screen.getByRole('heading').textContent).toBe('Terjadi kesalahan');
    expect(screen.getByRole('button').textContent).toBe('Muat Ulang');
  });

  it('reloads with fresh modules after a failed module fetch', () => {
    renderFailing('Failed to fetch dynamically imported module: http://x/assets/MagicMenu-1.js');
    fireEvent.click(screen.getByRole('button', { name: 'Reload App' }));
    expect(playSound).toHaveBeenCalledWith('click_001.ogg');
    expect(reloadWithFreshModules).toHaveBeenCalled();
    expect(reload).not.toHaveBeenCalled();
  });

  it('reloads the page unchanged after any other error', () => {
    renderFailing('boom');
    fireEvent.click(screen.getByRole('button', { name: 'Reload App' }));
    expect(reload).toHaveBeenCalled();
    expect(reloadWithFreshModules).not.toHaveBeenCalled();
  });
});
