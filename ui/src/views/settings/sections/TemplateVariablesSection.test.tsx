import { act, fireEvent, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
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

let writeText: ReturnType<typeof vi.fn>;
beforeEach(() => {
  bridge.resetBridgeDouble();
  vi.mocked(playSound).mockClear();
  writeText = vi.fn(async () => {});
  Object.defineProperty(navigator, 'clipboard', { value: { writeText }, configurable: true });
});
afterEach(() => {
  Reflect.deleteProperty(navigator, 'clipboard');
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

  it('copies the clicked form with the click sound and stores nothing', async () => {
    renderSection(TemplateVariablesSection);
    await act(async () => {
      fireEvent.click(screen.getByTitle('Copy #{datetime_adv:format|shift|locale|tz}'));
    });
    expect(writeText).toHaveBeenCalledWith('#{datetime_adv:format|shift|locale|tz}');
    expect(playSound).toHaveBeenCalledWith('click_001.ogg');
    expect(screen.getByTitle('Copy #{datetime_adv:format|shift|locale|tz}').textContent).toContain('✓');
    expect(bridge.invoke).not.toHaveBeenCalled();
  });

  it('reports a refused copy', async () => {
    writeText.mockRejectedValueOnce(new Error('Write permission denied.'));
    renderSection(TemplateVariablesSection);
    await act(async () => {
      fireEvent.click(screen.getByTitle('Copy #{cursor}'));
    });
    expect(toastText()).toBe('Failed to copy: Write permission denied.');
  });
});
