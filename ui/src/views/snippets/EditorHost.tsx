import type { Translator } from '../../i18n';
import type { ShowToast } from '../../services/toast';
import { onDemandModule } from '../../utils/onDemandModule';
import type { Group, SnippetDraft } from '../snippetEditor/types';
import { EditorLoadingPlaceholder } from './EditorLoadingPlaceholder';

// The editor's code (rich text, date library) arrives only when it is first needed: when it is
// opened, or when the page is idle after showing the library.
const editorModule = onDemandModule(() => import('../snippetEditor/SnippetEditor'), 'The snippet editor failed to load:');

export function preloadEditor(): void {
  editorModule.load().catch(() => undefined);
}

interface EditorHostProps {
  snippet: SnippetDraft | null;
  groups: readonly Group[];
  t: Translator;
  showToast: ShowToast;
  onClose: () => void;
  onSave: (saved: SnippetDraft) => void;
}

export function EditorHost({ snippet, groups, t, showToast, onClose, onSave }: EditorHostProps) {
  const module = editorModule.useModule(true);
  if (!module) return <EditorLoadingPlaceholder message={t('loadingEditor')} closeLabel={t('close')} onClose={onClose} />;
  const SnippetEditor = module.default;
  return <SnippetEditor snippet={snippet} groups={groups} onClose={onClose} onSave={onSave} showToast={showToast} t={t} />;
}
