import { useCallback, useState } from 'react';
import { invoke } from '../../bridge';
import type { ShowToast } from '../../services/toast';
import { reportError } from '../../utils/apiError';

interface BlurredItem {
  item_type: string;
  item_id: string;
}

// Which snippets the user hid for screen sharing, and whether hiding is on at all (it is
// until the program says otherwise).
export function useBlurState(showToast: ShowToast) {
  const [blurEnabled, setBlurEnabled] = useState(true);
  const [blurred, setBlurred] = useState<ReadonlySet<string>>(() => new Set());

  const reload = useCallback(async () => {
    try {
      const items = await invoke<BlurredItem[] | null>('get_blurred_items');
      const snippets = (Array.isArray(items) ? items : []).filter((item) => item.item_type === 'snippet');
      setBlurred(new Set(snippets.map((item) => item.item_id)));
      setBlurEnabled(Boolean(await invoke<boolean>('is_blur_enabled')));
    } catch (error) {
      reportError(error, showToast, 'Failed to load blur settings');
    }
  }, [showToast]);

  const toggle = useCallback(
    async (uuid: string) => {
      try {
        const nowBlurred = await invoke<boolean>('toggle_blur_item', { itemType: 'snippet', itemId: uuid });
        setBlurred((current) => {
          const next = new Set(current);
          if (nowBlurred) next.add(uuid);
          else next.delete(uuid);
          return next;
        });
      } catch (error) {
        reportError(error, showToast, 'Failed to toggle snippet blur');
      }
    },
    [showToast],
  );

  const isBlurred = useCallback((uuid: string) => blurred.has(uuid), [blurred]);
  const isHidden = useCallback((uuid: string) => blurEnabled && blurred.has(uuid), [blurEnabled, blurred]);
  return { reload, toggle, isBlurred, isHidden };
}
