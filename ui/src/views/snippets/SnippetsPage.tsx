import { useCallback, useEffect, useMemo, useState } from 'react';
import { Panel, Separator } from 'react-resizable-panels';
import { invoke } from '../../bridge';
import { scheduleIdleTask } from '../../services/preload';
import { playSound } from '../../services/sound';
import { useToast } from '../../services/toast';
import { reportError } from '../../utils/apiError';
import { useListKeyboardNavigation } from '../../utils/hooks';
import type { SnippetsPageProps } from '../frame/pageProps';
import { StoredSplit } from '../frame/StoredSplit';
import { useFocusRefresh } from '../magicMenu/useFocusRefresh';
import type { SnippetDraft } from '../snippetEditor/types';
import { EditorHost, preloadEditor } from './EditorHost';
import { EmptyState } from './EmptyState';
import { GroupForm } from './GroupForm';
import { GroupsPanel } from './GroupsPanel';
import { LegacyImportModal } from './LegacyImportModal';
import { SnippetCardView } from './SnippetCardView';
import { SnippetListView } from './SnippetListView';
import { groupNameMap, type SnippetViewProps } from './snippetRowModel';
import { SnippetsHeader } from './SnippetsHeader';
import { SuggestionsBanner } from './SuggestionsBanner';
import { UNGROUPED, type Group, type GroupSelection, type Recommendation, type SnippetSummary, type ViewMode } from './types';
import { useBlurState } from './useBlurState';
import { useGroupActions } from './useGroupActions';
import { useLibraryTransfer } from './useLibraryTransfer';
import { useSnippetActions } from './useSnippetActions';
import { useSnippetLibrary } from './useSnippetLibrary';
import { buildSearchIndex, groupCounts, visibleSnippets } from './visibleSnippets';
import '../../styles/snippets.css';

export const SNIPPETS_LAYOUT_ID = 'tavrelo-snippets-layout';

// A group form is either closed, open for a new group, or open on one group.
type GroupFormState = { open: false } | { open: true; group: Group | null };

// The group a new snippet starts in: the selected one, if a real group is selected.
const presetGroupOf = (selection: GroupSelection) => (selection !== null && selection !== UNGROUPED ? selection.uuid : null);

export default function SnippetsPage(props: SnippetsPageProps) {
  const { showForm, setShowForm, editingSnippet, setEditingSnippet, onCloseForm, onSaveForm, t } = props;
  const { showToast } = useToast();
  const library = useSnippetLibrary(showToast);
  const { snippets, groups, reload } = library;
  const blur = useBlurState(showToast);

  const [searchText, setSearchText] = useState('');
  const [selection, setSelection] = useState<GroupSelection>(null);
  const [viewMode, setViewMode] = useState<ViewMode>('list');
  const [keyboardIndex, setKeyboardIndex] = useState(-1);
  const [groupForm, setGroupForm] = useState<GroupFormState>({ open: false });
  const [legacyImportOpen, setLegacyImportOpen] = useState(false);
  const [draggingGroup, setDraggingGroup] = useState(false);

  // Opening a snippet should not wait for the editor's code: fetch it once the library is shown.
  useEffect(() => (library.loaded ? scheduleIdleTask(preloadEditor) : undefined), [library.loaded]);

  useFocusRefresh(() => {
    void reload();
    void blur.reload();
  });

  const searchIndex = useMemo(() => buildSearchIndex(snippets), [snippets]);
  const visible = useMemo(
    () => visibleSnippets(snippets, selection, searchText, searchIndex),
    [snippets, selection, searchText, searchIndex],
  );
  const counts = useMemo(() => groupCounts(snippets), [snippets]);
  const groupNames = useMemo(() => groupNameMap(groups), [groups]);
  const countOf = useCallback((group: Group) => counts.byGroup.get(group.uuid) ?? 0, [counts]);

  const search = (text: string) => {
    setSearchText(text);
    setKeyboardIndex(-1);
  };
  const select = useCallback((next: GroupSelection) => {
    setSelection(next);
    setKeyboardIndex(-1);
  }, []);

  const snippetActions = useSnippetActions({ showToast, t, reload });
  const groupActions = useGroupActions({
    showToast,
    t,
    groups,
    setGroups: library.setGroups,
    reload,
    reloadGroups: library.reloadGroups,
    setSelection: select,
    countOf,
  });
  const transfer = useLibraryTransfer({ showToast, t, reload });

  const openEditor = (snippet: SnippetDraft | null) => {
    setEditingSnippet(snippet);
    setShowForm(true);
  };
  const openSnippet = (snippet: SnippetSummary) => {
    playSound('select_001.ogg');
    openEditor(snippet);
  };
  const newSnippet = () => {
    const group = presetGroupOf(selection);
    openEditor(group ? { group_id: group } : null);
  };
  const closeEditor = () => {
    playSound('close_001.ogg');
    onCloseForm();
  };
  const editorSaved = (saved: SnippetDraft) => {
    playSound('confirmation_001.ogg');
    void reload();
    showToast(editingSnippet?.uuid ? 'Snippet updated' : 'Snippet created');
    onSaveForm(saved);
  };

  const dismissRecommendation = async (recommendation: Recommendation) => {
    try {
      await invoke('dismiss_recommendation_cmd', { clusterHash: recommendation.cluster_hash });
      await library.reloadRecommendations();
    } catch (error) {
      reportError(error, showToast, 'Failed to dismiss recommendation');
    }
  };
  const createFromRecommendation = (recommendation: Recommendation) => {
    void dismissRecommendation(recommendation);
    openEditor({
      snippet: recommendation.representative_text,
      group_id: presetGroupOf(selection),
      _autoGenerateMetadata: true,
    });
  };

  const modalOpen = showForm || groupForm.open || legacyImportOpen;
  useListKeyboardNavigation({
    data: visible,
    selectedIndex: keyboardIndex,
    onSelectIndex: setKeyboardIndex,
    onEnter: () => visible[keyboardIndex] && openSnippet(visible[keyboardIndex]),
    onDelete: () => visible[keyboardIndex] && void snippetActions.confirmInPageAndDelete(visible[keyboardIndex]),
    onClear: () => search(''),
    enabled: !modalOpen && !draggingGroup,
  });

  const viewProps: SnippetViewProps = {
    snippets: visible,
    groupNames,
    keyboardIndex,
    t,
    actions: snippetActions,
    isBlurred: blur.isBlurred,
    isHidden: blur.isHidden,
    onToggleBlur: (uuid) => void blur.toggle(uuid),
    onOpen: openSnippet,
  };
  const SnippetView = viewMode === 'list' ? SnippetListView : SnippetCardView;

  return (
    <div className="snippets-page" data-page="snippets">
      <SnippetsHeader
        t={t}
        visibleCount={visible.length}
        searchText={searchText}
        onSearch={search}
        viewMode={viewMode}
        onViewMode={setViewMode}
        onNewSnippet={newSnippet}
        transfer={transfer}
        onImportLegacy={() => {
          playSound('open_001.ogg');
          setLegacyImportOpen(true);
        }}
      />
      <SuggestionsBanner
        recommendations={library.recommendations}
        onCreate={createFromRecommendation}
        onDismiss={(recommendation) => void dismissRecommendation(recommendation)}
      />
      <StoredSplit id={SNIPPETS_LAYOUT_ID} className="snippets-split">
        <Panel id="groups" defaultSize="20%" maxSize="40%" minSize="10%" collapsible>
          <GroupsPanel
            t={t}
            groups={groups}
            counts={counts}
            selection={selection}
            onSelect={select}
            onNewGroup={() => setGroupForm({ open: true, group: null })}
            onEdit={(group) => {
              playSound('open_001.ogg');
              setGroupForm({ open: true, group });
            }}
            onTogglePin={(group) => void groupActions.togglePin(group)}
            onDeleteSnippets={(group) => void groupActions.deleteSnippetsOf(group)}
            onDelete={(group) => void groupActions.deleteGroup(group)}
            onMove={(active, over) => void groupActions.move(active, over)}
            onDragging={setDraggingGroup}
          />
        </Panel>
        <Separator className="resize-handle" />
        <Panel id="snippets">
          <section className="snippets-list-panel">
            {visible.length === 0 ? (
              library.loaded && <EmptyState t={t} libraryEmpty={snippets.length === 0} onCreateFirst={() => openEditor(null)} />
            ) : (
              <SnippetView {...viewProps} />
            )}
          </section>
        </Panel>
      </StoredSplit>
      {showForm && (
        <EditorHost snippet={editingSnippet} groups={groups} t={t} showToast={showToast} onClose={closeEditor} onSave={editorSaved} />
      )}
      {groupForm.open && (
        <GroupForm
          group={groupForm.group}
          t={t}
          showToast={showToast}
          onClose={() => setGroupForm({ open: false })}
          onSaved={() => void reload()}
        />
      )}
      {legacyImportOpen && (
        <LegacyImportModal t={t} importLegacy={transfer.importLegacy} onClose={() => setLegacyImportOpen(false)} />
      )}
    </div>
  );
}
