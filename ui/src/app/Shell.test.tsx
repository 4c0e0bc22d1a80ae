import { render, screen } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { LABEL_TABLE, viewForLabel, type ViewId } from './routes';
import { Shell } from './Shell';
import { placeholderView } from '../views/placeholder/Placeholder';
import { loadView, VIEW_LOADERS } from './viewModules';

describe('Shell', () => {
  it('renders the view of every label of the table, the main frame included', async () => {
    const views: ViewId[] = [...new Set(LABEL_TABLE.map((row) => row.view)), viewForLabel('main')];
    // Stand-in modules: the shell is under test here, not the pages, which need the program.
    const standIns = Object.fromEntries(
      views.map((view) => [view, () => Promise.resolve({ default: placeholderView(view, view) })]),
    ) as typeof VIEW_LOADERS;
    const components = await Promise.all(views.map((view) => loadView(view, standIns)));
    const { container } = render(
      <>
        {components.map((View, index) => (
          <Shell key={index} View={View} />
        ))}
      </>,
    );
    expect(screen.getAllByText('This view is not built yet.')).toHaveLength(views.length);
    const shown = [...container.querySelectorAll('.view-placeholder')].map((element) => element.getAttribute('data-view'));
    expect(shown).toEqual(views);
  });

  it('shows the error panel when a view module cannot be fetched', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    const failing = { ...VIEW_LOADERS, MagicMenu: () => Promise.reject(new TypeError('Failed to fetch dynamically imported module: x')) };
    render(<Shell View={await loadView('MagicMenu', failing)} />);
    expect(screen.getByRole('alert').textContent).toContain('Failed to fetch dynamically imported module');
  });
});
