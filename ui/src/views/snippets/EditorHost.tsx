import { lazy, Suspense } from 'react';
import type { Translator } from '../../i18n';
import type { ShowToast } from '../../services/toast';
import type { Group, SnippetDraft } from '../snippetEditor/types';
import { EditorLoadingPlaceholder } from './EditorLoadingPlaceholder';

// The editor's code (rich text, date library) arrives only when it is first opened.
const SnippetEditor = lazy(() => import('../snippetEditor/SnippetEditor'));

interface EditorHostProps {
  snippet: SnippetDraft | null;
  groups: readonly Group[];
  t: Translator;
  showToast: ShowToast;
  onClose: () => void;
  onSave: (saved: SnippetDraft) => void;
}

export function EditorHost({ snippet, groups, t, showToast, onClose, onSave }: EditorHostProps) {
  return (
    <Suspense fallback={<EditorLoadingPlaceholder message={t('loadingEditor')} closeLabel={t('close')} onClose={onClose} />}>
      <SnippetEditor snippet={snippet} groups={groups} onClose={onClose} onSave={onSave} showToast={showToast} t={t} />
    </Suspense>
  );
}
