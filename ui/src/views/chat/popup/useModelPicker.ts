import { useCallback, useEffect, useState } from 'react';
import { invoke } from '../../../bridge';
import { MODELS_UPDATED_EVENT } from '../../frame/useServerStatus';
import { chatModelNames } from './popupContext';

// The chat model the companion answers with: the stored `text_model` when it is installed, else
// the first installed chat model.
export function useModelPicker() {
  const [models, setModels] = useState<string[]>([]);
  const [selected, setSelected] = useState('');

  useEffect(() => {
    let mounted = true;
    const apply = async (list: unknown) => {
      const names = chatModelNames(list);
      const stored = await invoke<string | null>('get_preference', { key: 'text_model' }).catch(() => null);
      if (!mounted) return;
      setModels(names);
      setSelected(stored && names.includes(stored) ? stored : (names[0] ?? ''));
    };
    invoke<unknown>('ollama_models').then(apply, (error: unknown) => console.warn('Models not listed:', error));
    const onUpdate = (event: Event) => void apply((event as CustomEvent<unknown>).detail);
    window.addEventListener(MODELS_UPDATED_EVENT, onUpdate);
    return () => {
      mounted = false;
      window.removeEventListener(MODELS_UPDATED_EVENT, onUpdate);
    };
  }, []);

  const select = useCallback((name: string) => {
    setSelected(name);
    invoke('set_preference', { key: 'text_model', value: name }).catch((error: unknown) =>
      console.warn('Model choice not saved:', error),
    );
  }, []);

  return { models, selected, select };
}
