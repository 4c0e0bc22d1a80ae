import { useCallback, useState } from 'react';
import { invoke } from '../../bridge';
import type { ShowToast } from '../../services/toast';
import { reportError } from '../../utils/apiError';
import type { BlurredItem } from './types';

// The privacy blur: whether it is on (until the program says otherwise it is) and which
// snippets the user chose to hide.
export function useBlurredSnippets(showToast: ShowToast) {
  const [blurEnabled, setBlurEnabled] = useState(true);
  const [blurred, setBlurred] = useState<ReadonlySet<string>>(() => new Set());

  const reload = useCallback(async () => {
    try {
      setBlurEnabled(Boolean(await invoke<boolean>('is_blur_enabled')));
    } catch (error) {
      reportError(error, showToast, 'Load blur setting');
    }
    try {
      const items = (await invoke<BlurredItem[] | null>('get_blurred_items')) ?? [];
      setBlurred(new Set(items.filter((item) => item.item_type === 'snippet').map((item) => item.item_id)));
    } catch (error) {
      reportError(error, showToast, 'Load blurred items');
    }
  }, [showToast]);

  const isBlurred = useCallback((uuid: string) => blurEnabled && blurred.has(uuid), [blurEnabled, blurred]);
  return { reload, isBlurred };
}
