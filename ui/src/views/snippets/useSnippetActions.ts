import { useMemo } from 'react';
import { dialog, invoke } from '../../bridge';
import type { Translator } from '../../i18n';
import { playSound } from '../../services/sound';
import type { ShowToast } from '../../services/toast';
import { reportError } from '../../utils/apiError';
import type { SnippetSummary } from './types';

interface SnippetActionDeps {
  showToast: ShowToast;
  t: Translator;
  reload: () => Promise<void>;
}

const displayName = (snippet: SnippetSummary) => snippet.name || snippet.keyword;

// What the row and card buttons (and the list keys) do to one snippet.
export function useSnippetActions({ showToast, t, reload }: SnippetActionDeps) {
  return useMemo(() => {
    const deleteSnippet = async (snippet: SnippetSummary) => {
      try {
        await invoke('delete_snippet_cmd', { uuid: snippet.uuid });
        playSound('drop_001.ogg');
        await reload();
        showToast(t('snippetDeleted'));
      } catch (error) {
        showToast(error, 'error');
      }
    };

    return {
      // From a row or card: the program's own OK/Cancel question.
      async confirmAndDelete(snippet: SnippetSummary) {
        playSound('error_001.ogg');
        let confirmed: boolean;
        try {
          confirmed = await dialog.confirm(t('confirmDeleteSnippet', displayName(snippet)));
        } catch (error) {
          showToast(error, 'error');
          return;
        }
        if (confirmed) await deleteSnippet(snippet);
      },

      // From the Delete key: the page's own confirmation.
      async confirmInPageAndDelete(snippet: SnippetSummary) {
        playSound('error_001.ogg');
        if (window.confirm(t('confirmDeleteSnippet', displayName(snippet)))) await deleteSnippet(snippet);
      },

      async duplicate(snippet: SnippetSummary) {
        try {
          await invoke('duplicate_snippet_cmd', { uuid: snippet.uuid });
          await reload();
          showToast(t('snippetDuplicated'));
        } catch (error) {
          showToast(error, 'error');
        }
      },

      async toggleEnabled(snippet: SnippetSummary) {
        try {
          await invoke('toggle_snippet_enabled', { uuid: snippet.uuid, enabled: !snippet.enabled });
          await reload();
        } catch (error) {
          reportError(error, showToast, 'Failed to toggle snippet state');
        }
      },
    };
  }, [showToast, t, reload]);
}

export type SnippetActions = ReturnType<typeof useSnippetActions>;
