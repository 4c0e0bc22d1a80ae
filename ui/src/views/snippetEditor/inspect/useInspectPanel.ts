import { useEffect, useRef, useState } from 'react';
import { invoke } from '../../../bridge';
import type { Translator } from '../../../i18n';
import { playSound } from '../../../services/sound';
import type { InspectedSelection } from '../types';
import { cleanInspectSelector, cleanInspectUrl } from './inspectCleanup';
import { usePickerSelection } from './usePickerSelection';

export interface InspectPanelState {
  url: string;
  selector: string;
  // The text of the last successful test or picker choice; null until there is one.
  content: string | null;
  error: string | null;
  testing: boolean;
  inserting: boolean;
  opening: boolean;
}

const EMPTY: InspectPanelState = {
  url: '',
  selector: '',
  content: null,
  error: null,
  testing: false,
  inserting: false,
  opening: false,
};

const errorText = (error: unknown) => (error instanceof Error ? error.message : String(error));

export interface InspectPanelOptions {
  open: boolean;
  initialUrl?: string;
  initialSelector?: string;
  t: Translator;
  onInsert: (selection: InspectedSelection) => void;
  onClose: () => void;
}

// The panel's fields and the test, pick and insert runs. Every edit, test and close takes a new
// request number, so only the latest test's answer lands.
export function useInspectPanel({ open, initialUrl, initialSelector, t, onInsert, onClose }: InspectPanelOptions) {
  const [state, setState] = useState<InspectPanelState>(EMPTY);
  // The state as last set, for the runs that read it after awaiting and for repeated key presses
  // that come before the next render.
  const latest = useRef(state);
  const request = useRef(0);
  const update = (change: Partial<InspectPanelState>) => {
    latest.current = { ...latest.current, ...change };
    setState(latest.current);
  };

  const reset = () => {
    request.current += 1;
    latest.current = EMPTY;
    setState(EMPTY);
  };

  // Opening takes the given values; a close by the editor resets like one from the panel.
  const wasOpen = useRef(false);
  useEffect(() => {
    if (!open && wasOpen.current) reset();
    wasOpen.current = open;
    if (!open) return;
    update({
      url: initialUrl ? initialUrl : latest.current.url,
      selector: initialSelector ?? '',
      content: null,
      error: null,
    });
  }, [open, initialUrl, initialSelector]);

  usePickerSelection(({ url, selector, content }) => {
    request.current += 1;
    update({ url, selector, content, error: null, testing: false });
    playSound('confirmation_001.ogg');
  });

  // An edit drops whatever a running test would bring.
  const edit = (change: Partial<InspectPanelState>) => {
    request.current += 1;
    update({ ...change, content: null, error: null, testing: false });
  };

  const test = async () => {
    const url = cleanInspectUrl(latest.current.url);
    const selector = cleanInspectSelector(latest.current.selector);
    if (url === '') return update({ error: t('inspectUrlError') });
    if (selector === '' || selector.includes('}')) return update({ error: t('inspectSelectorError') });
    const number = ++request.current;
    update({ testing: true, error: null, content: null });
    try {
      const answer = await invoke<{ content?: unknown }>('preview_inspect_content', { url, selector });
      if (number !== request.current) return;
      const content = typeof answer?.content === 'string' ? answer.content : '';
      update({ url, selector, content, testing: false });
    } catch (error) {
      if (number !== request.current) return;
      update({ error: errorText(error), testing: false });
    }
  };

  const pickOnPage = async () => {
    const url = cleanInspectUrl(latest.current.url);
    if (url === '') return update({ error: t('inspectUrlError') });
    update({ opening: true, error: null });
    try {
      await invoke('open_visual_inspect_picker', { url });
    } catch (error) {
      update({ error: errorText(error) });
    } finally {
      update({ opening: false });
    }
  };

  const close = () => {
    reset();
    onClose();
  };

  const insert = async () => {
    const { content } = latest.current;
    if (content === null || latest.current.inserting) return;
    update({ inserting: true, error: null });
    await invoke('set_inspect_enabled', { enabled: true }).catch(() => {});
    try {
      onInsert({
        url: cleanInspectUrl(latest.current.url),
        selector: cleanInspectSelector(latest.current.selector),
        content,
      });
    } catch (error) {
      update({ error: errorText(error), inserting: false });
      return;
    }
    close();
  };

  // Enter in a field: insert what was found, else test what was typed.
  const submit = () => {
    const { content, testing, inserting } = latest.current;
    if (content !== null && !inserting) {
      playSound('confirmation_001.ogg');
      void insert();
    } else if (!testing && !inserting) {
      playSound('click_001.ogg');
      void test();
    }
  };

  return {
    state,
    editUrl: (url: string) => edit({ url }),
    editSelector: (selector: string) => edit({ selector }),
    choosePreset: (selector: string) => edit({ selector }),
    test,
    pickOnPage,
    insert,
    submit,
    close,
  };
}
