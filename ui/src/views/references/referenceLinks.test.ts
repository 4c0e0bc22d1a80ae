import { describe, expect, it } from 'vitest';
import { createTranslator } from '../../i18n';
import { REFERENCE_GROUPS, searchReferences } from './referenceLinks';

const english = createTranslator('en');
const indonesian = createTranslator('id');

// What the search shows: each card's title key with the label keys of its links.
const shown = (text: string, t = english) =>
  searchReferences(REFERENCE_GROUPS, text, t).map((group) => [group.titleKey, group.links.map((link) => link.labelKey)]);

describe('the references search', () => {
  it('finds links by translated label or description only, trimmed and without regard to case', () => {
    const cases: [string, ReturnType<typeof shown>][] = [
      ['github', [['refConnect', ['refGithub']]]],
      ['  DOCUMENTATION ', [['refResources', ['refDocs']]]],
      ['faq', []],
      ['tavrelo.app', []],
      ['roadmap', [['refProduct', ['refRoadmap', 'refAndroidBeta']]]],
      ['installer', [['refProduct', ['refDownload']]]],
    ];
    for (const [text, expected] of cases) expect(shown(text), text).toEqual(expected);
    expect(shown('faq', indonesian)).toEqual([['refResources', ['refFaq']]]);
  });

  it('shows every card and every link for an empty query, spaces included', () => {
    for (const text of ['', '   ']) {
      const groups = searchReferences(REFERENCE_GROUPS, text, english);
      expect(groups.map((group) => group.titleKey)).toEqual(['refResources', 'refProduct', 'refCompany', 'refConnect']);
      expect(groups.flatMap((group) => group.links).length).toBe(23);
    }
  });

  it('translates every label and description it searches', () => {
    for (const link of REFERENCE_GROUPS.flatMap((group) => group.links)) {
      for (const t of [english, indonesian]) {
        expect(t(link.labelKey)).not.toBe(link.labelKey);
        expect(t(link.descriptionKey)).not.toBe(link.descriptionKey);
      }
    }
  });
});
