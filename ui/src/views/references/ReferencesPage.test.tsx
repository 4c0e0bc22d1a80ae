import { fireEvent, render, screen } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { createTranslator } from '../../i18n';

const { openUrl } = vi.hoisted(() => ({ openUrl: vi.fn<(url: string) => Promise<void>>() }));
vi.mock('../../bridge', () => ({ openUrl }));
vi.mock('../../services/sound', () => ({ playSound: vi.fn() }));
const { default: ReferencesPage } = await import('./ReferencesPage');

const search = (text: string) => fireEvent.change(screen.getByRole('searchbox'), { target: { value: text } });
const toggle = () => document.getElementById('ref-shortcuts-toggle');

beforeEach(() => {
  openUrl.mockReset();
});

describe('the references page', () => {
  it('says the model server is offline instead of calling every system operational', () => {
    const { rerender } = render(<ReferencesPage t={createTranslator('en')} ollamaOnline={false} />);
    expect(document.querySelector('.ref-status-detail')!.textContent).toBe(
      'The local model server is offline: AI features wait until it runs',
    );
    expect(document.querySelector('.ref-status-badge')!.textContent).toBe('AI offline');
    rerender(<ReferencesPage t={createTranslator('en')} ollamaOnline />);
    expect(document.querySelector('.ref-status-detail')!.textContent).toBe('All systems fully operational');
    expect(document.querySelector('.ref-status-badge')!.textContent).toBe('Operational');
  });

  it('brings the shortcuts card back closed once a search has hidden it', () => {
    render(<ReferencesPage t={createTranslator('en')} ollamaOnline />);
    fireEvent.click(toggle()!);
    expect(toggle()!.getAttribute('aria-expanded')).toBe('true');
    expect(screen.getByText('Open Settings')).toBeTruthy();

    search('   ');
    expect(toggle()).toBeNull();
    expect(document.querySelectorAll('.ref-card')).toHaveLength(4);
    search('');
    expect(toggle()!.getAttribute('aria-expanded')).toBe('false');
    expect(screen.queryByText('Open Settings')).toBeNull();
  });

  it('shows "No results" in place of the grid when nothing matches', () => {
    render(<ReferencesPage t={createTranslator('en')} ollamaOnline />);
    search('faq');
    expect(document.querySelector('.ref-grid')).toBeNull();
    expect(document.querySelector('.ref-no-results')!.textContent).toBe('No results');
  });

  it('opens a link in the browser and only writes to the console when that fails', async () => {
    const logged = vi.spyOn(console, 'error').mockImplementation(() => {});
    const refusal = 'Not allowed to open this address';
    openUrl.mockRejectedValueOnce(refusal);
    render(<ReferencesPage t={createTranslator('en')} ollamaOnline />);
    const github = screen.getByRole('button', { name: 'GitHub — Opens in your default browser' });
    expect(github.title).toBe('https://github.com/tavrelo');
    fireEvent.click(github);
    await vi.waitFor(() =>
      expect(logged).toHaveBeenCalledWith('ReferencesPage: failed to open URL', 'https://github.com/tavrelo', refusal),
    );
    expect(openUrl).toHaveBeenCalledWith('https://github.com/tavrelo');
    expect(document.querySelector('.references-page')).not.toBeNull();
    logged.mockRestore();
  });
});
