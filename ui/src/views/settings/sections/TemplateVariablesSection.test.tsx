import { act, fireEvent, screen } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { createTranslator } from '../../../i18n';
import { renderSection, toastText } from '../test/renderSection';

vi.mock('../../../bridge', () => import('../../../test/bridgeDouble'));
vi.mock('../../../services/sound', () => ({ playSound: vi.fn() }));
const bridge = await import('../../../test/bridgeDouble');
const { playSound } = await import('../../../services/sound');
const { default: TemplateVariablesSection } = await import('./TemplateVariablesSection');

const FORMS = [
  '#{clipboard}',
  '#{selection}',
  '#{dateTime:FMT}',
  '#{input:NAME|DEFAULT}',
  '#{ai:PROMPT}',
  '#{datetime_adv:format|shift|locale|tz}',
  '#{cursor}',
  '#{random:A|B}',
  '#{snippet:KEYWORD}',
  '#{script:CODE}',
  '#{inspect:…}',
  '#{browser_url}',
  '#{password:N}',
];
const KEYS = [
  'descClipboard',
  'descSelection',
  'descDateTime',
  'descInput',
  'descAi',
  'descDateTimeAdv',
  'descCursor',
  'descRandom',
  'descSnippet',
  'descScript',
  'descInspect',
  'descBrowserUrl',
  'descPassword',
];

const rows = () =>
  [...document.querySelectorAll('.template-variable-row')].map((row) => [
    row.querySelector('.template-variable-form')?.textContent,
    row.querySelector('.template-variable-description')?.textContent,
  ]);

beforeEach(() => {
  bridge.resetBridgeDouble();
  bridge.answer('set_clipboard_text', () => null);
  vi.mocked(playSound).mockClear();
});

describe('TemplateVariablesSection', () => {
  it.each(['en', 'id'] as const)('lists the intro and every variable with its description in %s', (language) => {
    const t = createTranslator(language);
    renderSection(TemplateVariablesSection, { language });
    expect(document.querySelector('.settings-section-description')?.textContent).toBe(t('variablesIntro'));
    expect(rows()).toEqual(FORMS.map((form, index) => [form, t(KEYS[index]!)]));
    // Every description is a translated text, not a key shown as it is.
    expect(rows().every(([, text]) => text !== undefined && !KEYS.includes(text!))).toBe(true);
  });

  it('copies the clicked form through the program with the click sound', async () => {
    renderSection(TemplateVariablesSection);
    await act(async () => {
      fireEvent.click(screen.getByTitle('Copy #{datetime_adv:format|shift|locale|tz}'));
    });
    expect(bridge.invoke.mock.calls).toEqual([['set_clipboard_text', { text: '#{datetime_adv:format|shift|locale|tz}' }]]);
    expect(playSound).toHaveBeenCalledWith('click_001.ogg');
    expect(screen.getByTitle('Copy #{datetime_adv:format|shift|locale|tz}').textContent).toContain('✓');
  });

  it('reports a refused copy', async () => {
    bridge.answer('set_clipboard_text', () => {
      throw 'Failed to set text to clipboard: denied';
    });
    renderSection(TemplateVariablesSection);
    await act(async () => {
      fireEvent.click(screen.getByTitle('Copy #{cursor}'));
    });
    expect(toastText()).toBe('Failed to copy: Failed to set text to clipboard: denied');
  });
});
