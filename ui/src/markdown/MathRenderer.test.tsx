import { render, waitFor } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { MathRenderer } from './MathRenderer';

describe('MathRenderer', () => {
  it('typesets a formula inline', async () => {
    const { container } = render(<MathRenderer latex="x^2" />);
    await waitFor(() => expect(container.querySelector('.katex')).not.toBeNull());
    expect(container.querySelector('.math-display')).toBeNull();
  });

  it('typesets a display formula inside the scrolling wrapper', async () => {
    const { container } = render(<MathRenderer latex="\sum_i i" displayMode />);
    await waitFor(() => expect(container.querySelector('.math-display .katex-display')).not.toBeNull());
  });

  it('shows a formula over 2000 characters as code, and typesets one of exactly 2000', async () => {
    const long = render(<MathRenderer latex={'x'.repeat(2001)} />);
    expect(long.container.querySelector('code')?.textContent).toHaveLength(2001);
    const limit = render(<MathRenderer latex={'x'.repeat(2000)} />);
    expect(limit.container.querySelector('code')).toBeNull();
    await waitFor(() => expect(limit.container.querySelector('.katex')).not.toBeNull());
  });

  it('shows an unreadable formula as its source marked as an error', async () => {
    const { container } = render(<MathRenderer latex="\frac{1}{" />);
    await waitFor(() => expect(container.querySelector('.katex-error')).not.toBeNull());
    expect(container.querySelector('.katex-error')?.textContent).toBe('\\frac{1}{');
  });

  it('does not carry out \\href', async () => {
    const { container } = render(<MathRenderer latex="\href{https://example.com}{x}" />);
    await waitFor(() => expect(container.querySelector('.katex, .katex-error')).not.toBeNull());
    expect(container.querySelector('a')).toBeNull();
  });

  it('stops a formula beyond 1000 macro expansions', async () => {
    const { container } = render(<MathRenderer latex={'\\def\\a{\\a}\\a'} />);
    await waitFor(() => expect(container.querySelector('.katex-error')).not.toBeNull());
  });

  it('shows an empty element for an empty formula', () => {
    const { container } = render(<MathRenderer latex="" />);
    expect(container.querySelector('.math-typeset')?.textContent).toBe('');
  });
});
