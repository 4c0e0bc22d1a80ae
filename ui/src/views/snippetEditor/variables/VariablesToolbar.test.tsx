import { act, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { createTranslator } from '../../../i18n';
import { TOOLBAR_INSERTIONS } from '../test/toolbarInsertions';

vi.mock('../../../services/sound', () => ({ playSound: vi.fn() }));
const { playSound } = await import('../../../services/sound');
const { VariablesToolbar } = await import('./VariablesToolbar');

const t = createTranslator('en');
// Thursday 5 March 2026, 09:07:03 UTC.
const NOW = new Date(Date.UTC(2026, 2, 5, 9, 7, 3));

function renderToolbar(language = 'en') {
  const insertVariable = vi.fn();
  const onOpenInspect = vi.fn();
  const view = render(
    <VariablesToolbar t={t} language={language} insertVariable={insertVariable} onOpenInspect={onOpenInspect} />,
  );
  return { insertVariable, onOpenInspect, view };
}

const dialog = () => screen.queryByRole('dialog');
const previewText = () => document.querySelector('.dt-builder-preview-text')?.textContent;
const field = (label: string) => screen.getByLabelText(label) as HTMLInputElement | HTMLSelectElement;
const change = (label: string, value: string) => fireEvent.change(field(label), { target: { value } });
const clickOn = (element: Element) => {
  fireEvent.mouseDown(element);
  fireEvent.click(element);
};
const settle = () => act(async () => vi.dynamicImportSettled());

async function openBuilder() {
  fireEvent.click(screen.getByRole('button', { name: 'Date/Time' }));
  await settle();
}
const presetLabels = () =>
  [...document.querySelectorAll('.dt-builder-presets button')].map((button) => button.textContent);

beforeEach(() => {
  vi.useFakeTimers({ toFake: ['Date'] });
  vi.setSystemTime(NOW);
  vi.mocked(playSound).mockClear();
});
afterEach(() => vi.useRealTimers());

describe('the variables toolbar', () => {
  it('shows the heading and the ten buttons in order, each with its tooltip', () => {
    renderToolbar();
    expect(document.querySelector('.variables-toolbar-heading')?.textContent).toBe('Insert:');
    const buttons = screen.getAllByRole('button');
    expect(buttons.map((button) => [button.textContent, button.title])).toEqual([
      ['Clipboard', '#{clipboard}'],
      ['Date/Time', 'Date/Time Builder'],
      ['Random', '#{random:A|B|C} - Randomly chosen option'],
      ['Password', '#{password:16} - Cryptographically secure random password'],
      ['Script', '#{script:code} - Rhai script evaluation'],
      ['Cursor', '#{cursor} - Final cursor position'],
      ['Input', '#{input:Label} - Form input variable'],
      ['AI Prompt', '#{ai:Prompt} - AI text generation'],
      ['Inspect', 'Configure inspected website content'],
      ['Snippet', '#{snippet:keyword} - Include another snippet'],
    ]);
  });

  it.each(TOOLBAR_INSERTIONS)('%s inserts %s leaving the caret %i back, after a click sound', (label, text, caretBack) => {
    const { insertVariable } = renderToolbar();
    fireEvent.click(screen.getByRole('button', { name: label }));
    expect(insertVariable.mock.calls).toEqual([[text, undefined, caretBack]]);
    expect(playSound).toHaveBeenCalledWith('click_001.ogg');
  });

  it('Inspect opens the inspect panel and inserts nothing', () => {
    const { insertVariable, onOpenInspect } = renderToolbar();
    fireEvent.click(screen.getByRole('button', { name: 'Inspect' }));
    expect(onOpenInspect).toHaveBeenCalledTimes(1);
    expect(insertVariable).not.toHaveBeenCalled();
  });

  it('a press on a button keeps the focus where the user was editing', () => {
    renderToolbar();
    const pressed = fireEvent.mouseDown(screen.getByRole('button', { name: 'Random' }));
    expect(pressed).toBe(false);
  });
});

describe('the Date/Time Builder', () => {
  it('inserts the first choices with a live preview and closes', async () => {
    const { insertVariable } = renderToolbar();
    await openBuilder();
    expect(screen.getByRole('heading').textContent).toBe('Date/Time Builder');
    expect(previewText()).toBe('2026-03-05');
    expect(presetLabels()).toEqual(['MM/DD/YYYY', 'MMM D, YYYY', 'dddd, MMMM D YYYY', 'h:mm A', 'YYYY-MM-DD']);

    fireEvent.click(screen.getByRole('button', { name: 'Insert' }));
    expect(insertVariable.mock.calls).toEqual([['#{datetime_adv:YYYY-MM-DD||en}', undefined, 0]]);
    expect(playSound).toHaveBeenLastCalledWith('confirmation_001.ogg');
    expect(dialog()).toBeNull();
  });

  it('an Indonesian interface starts with the Indonesian locale and the day-first presets', async () => {
    renderToolbar('id');
    await openBuilder();
    expect(field('Locale (Optional)').value).toBe('id');
    expect(presetLabels()).toEqual(['DD/MM/YYYY', 'DD MMM YYYY', 'dddd, DD MMMM YYYY', 'HH:mm', 'YYYY-MM-DD']);
  });

  it('composes shift, locale and zone, and the presets follow the locale', async () => {
    const { insertVariable } = renderToolbar();
    await openBuilder();
    change('Locale (Optional)', 'id');
    expect(presetLabels()).toContain('HH:mm');
    fireEvent.click(screen.getByRole('button', { name: 'HH:mm' }));
    expect(playSound).toHaveBeenLastCalledWith('select_001.ogg');
    change('Format', 'HH:mm');
    fireEvent.change(screen.getByPlaceholderText('0'), { target: { value: '-2' } });
    fireEvent.change(screen.getAllByLabelText('Shift (Optional)')[1]!, { target: { value: 'h' } });
    change('Time Zone (Optional)', 'Asia/Jakarta');
    await settle();
    expect(previewText()).toBe('14:07');

    fireEvent.click(screen.getByRole('button', { name: 'Insert' }));
    expect(insertVariable).toHaveBeenLastCalledWith('#{datetime_adv:HH:mm|-2h|id|Asia/Jakarta}', undefined, 0);
  });

  it('writes "Do" as "D" and an empty locale as an empty part', async () => {
    const { insertVariable } = renderToolbar();
    await openBuilder();
    change('Format', 'Do MMM');
    change('Locale (Optional)', '');
    await settle();
    expect(previewText()).toBe('5 Mar');
    fireEvent.click(screen.getByRole('button', { name: 'Insert' }));
    expect(insertVariable).toHaveBeenLastCalledWith('#{datetime_adv:D MMM||}', undefined, 0);
  });

  it('takes whole amounts only, so a fraction the expansion would ignore is never written', async () => {
    const { insertVariable } = renderToolbar();
    await openBuilder();
    const amount = screen.getByPlaceholderText('0') as HTMLInputElement;
    fireEvent.change(amount, { target: { value: '1' } });
    fireEvent.change(amount, { target: { value: '1.5' } });
    expect(amount.value).toBe('1');
    fireEvent.change(amount, { target: { value: '' } });
    fireEvent.click(screen.getByRole('button', { name: 'Insert' }));
    expect(insertVariable).toHaveBeenLastCalledWith('#{datetime_adv:YYYY-MM-DD||en}', undefined, 0);
  });

  it.each(['YYYY|MM', 'HH}mm'])('does not insert the format %j, which would break the variable', async (format) => {
    const { insertVariable } = renderToolbar();
    await openBuilder();
    change('Format', format);
    await settle();
    expect(previewText()).toBe('Invalid format');
    const insert = screen.getByRole('button', { name: 'Insert' }) as HTMLButtonElement;
    expect(insert.disabled).toBe(true);
    fireEvent.click(insert);
    expect(insertVariable).not.toHaveBeenCalled();
  });

  it.each([
    ['the ✕', () => fireEvent.click(screen.getByRole('button', { name: 'Close' }))],
    ['Cancel', () => fireEvent.click(screen.getByRole('button', { name: 'Cancel' }))],
    ['the backdrop', () => clickOn(document.querySelector('.dt-builder-overlay')!)],
  ])('%s closes with a sound, and reopening shows the last choices', async (_closer, close) => {
    const { insertVariable } = renderToolbar();
    await openBuilder();
    change('Format', 'HH:mm');
    clickOn(screen.getByRole('dialog'));
    // A selection dragged from the field out onto the backdrop.
    fireEvent.mouseDown(field('Format'));
    fireEvent.click(document.querySelector('.dt-builder-overlay')!);
    expect(dialog()).not.toBeNull();
    close();
    expect(playSound).toHaveBeenLastCalledWith('close_001.ogg');
    expect(dialog()).toBeNull();
    expect(insertVariable).not.toHaveBeenCalled();

    await openBuilder();
    expect(field('Format').value).toBe('HH:mm');
  });
});
