import { render } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { SuggestionsBanner } from './SuggestionsBanner';
import type { Recommendation } from './types';

const suggestion = (text: string, count: number) =>
  ({ cluster_hash: text, representative_text: text, occurrence_count: count }) satisfies Recommendation;

describe('SuggestionsBanner', () => {
  it('offers the three texts typed most often, not every repeated slip', () => {
    const typed = [suggestion('teh', 3), suggestion('Best regards, Ann', 9), suggestion('hte', 3), suggestion('See you at 10', 5), suggestion('Thanks!', 4)];
    render(<SuggestionsBanner recommendations={typed} onCreate={vi.fn()} onDismiss={vi.fn()} />);
    const shown = [...document.querySelectorAll('.suggestion-text')].map((card) => card.textContent);
    expect(shown).toEqual(['Best regards, Ann', 'See you at 10', 'Thanks!']);
  });
});
