import { useEffect, useRef, useState } from 'react';
import { invoke } from '../../bridge';
import type { ShowToast } from '../../services/toast';
import { reportError } from '../../utils/apiError';
import type { SnippetDraft } from './types';

// In edit mode, the full stored snippet behind the record the editor was opened with. Loading
// is true until the program has answered; a null answer leaves the form as it was opened.
export function useSnippetDetail(uuid: string | null, showToast: ShowToast, onLoaded: (record: SnippetDraft) => void) {
  const [loading, setLoading] = useState(uuid !== null);
  const latestOnLoaded = useRef(onLoaded);
  latestOnLoaded.current = onLoaded;

  useEffect(() => {
    if (uuid === null) return;
    let current = true;
    setLoading(true);
    invoke<SnippetDraft | null>('get_snippet_detail', { uuid })
      .then((record) => {
        if (current && record) latestOnLoaded.current(record);
      })
      .catch((error: unknown) => {
        if (current) reportError(error, showToast, 'Load snippet detail');
      })
      .finally(() => {
        if (current) setLoading(false);
      });
    return () => {
      current = false;
    };
  }, [uuid, showToast]);

  return loading;
}
