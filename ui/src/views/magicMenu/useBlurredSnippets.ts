import { useCallback, useState } from 'react';
import { invoke } from '../../bridge';
import type { ShowToast } from '../../services/toast';
import { reportError } from '../../utils/apiError';
import type { BlurredItem } from './types';

// The privacy blur of one kind of item: whether it is on (until the program says otherwise it
// is) and which items of that kind the user chose to hide, by their id as text.
export function useBlurredItems(itemType: string, onError: (error: unknown, context: string) => void) {
  const [blurEnabled, setBlurEnabled] = useState(true);
  const [blurred, setBlurred] = useState<ReadonlySet<string>>(() => new Set());

  const reload = useCallback(async () => {
    try {
      setBlurEnabled(Boolean(await invoke<boolean>('is_blur_enabled')));
    } catch (error) {
      onError(error, 'Load blur setting');
    }
    try {
      const items = (await invoke<BlurredItem[] | null>('get_blurred_items')) ?? [];
      setBlurred(new Set(items.filter((item) => item.item_type === itemType).map((item) => String(item.item_id))));
    } catch (error) {
      onError(error, 'Load blurred items');
    }
  }, [itemType, onError]);

  const isBlurred = useCallback((id: string) => blurEnabled && blurred.has(id), [blurEnabled, blurred]);
  // On the list, whether or not the blur is switched on.
  const isListed = useCallback((id: string) => blurred.has(id), [blurred]);
  return { reload, isBlurred, isListed };
}

export function useBlurredSnippets(showToast: ShowToast) {
  const onError = useCallback(
    (error: unknown, context: string) => reportError(error, showToast, context),
    [showToast],
  );
  return useBlurredItems('snippet', onError);
}
