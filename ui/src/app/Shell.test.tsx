import { render, screen, waitFor } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { LABEL_TABLE, viewForLabel } from './routes';
import { Shell } from './Shell';

describe('Shell', () => {
  it('renders every view of the label table, the main frame included', async () => {
    const views = [...new Set(LABEL_TABLE.map((row) => row.view)), viewForLabel('main')];
    const { container } = render(
      <>
        {views.map((view) => (
          <Shell key={view} view={view} />
        ))}
      </>,
    );
    await waitFor(() => expect(screen.getAllByText('This view is not built yet.')).toHaveLength(views.length));
    const shown = [...container.querySelectorAll('.view-placeholder')].map((element) => element.getAttribute('data-view'));
    expect(shown).toEqual(views);
  });

  it('shows the error panel when a view module cannot be fetched', async () => {
    const { VIEW_COMPONENTS } = await import('./viewModules');
    const { lazy } = await import('react');
    const original = VIEW_COMPONENTS.MagicMenu;
    VIEW_COMPONENTS.MagicMenu = lazy(() => Promise.reject(new Error('Failed to fetch dynamically imported module: x')));
    const error = console.error;
    console.error = () => {};
    try {
      render(<Shell view="MagicMenu" />);
      expect((await screen.findByRole('alert')).textContent).toContain('Failed to fetch dynamically imported module');
    } finally {
      VIEW_COMPONENTS.MagicMenu = original;
      console.error = error;
    }
  });
});
