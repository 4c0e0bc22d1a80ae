import { useVirtualizer } from '@tanstack/react-virtual';
import { useEffect, useRef } from 'react';
import { contentBadge, listPreview } from './previews';
import { BlurToggle, ControlButton, DeleteButton, EnableSwitch } from './SnippetControls';
import { modeLabel, type SnippetViewProps } from './snippetRowModel';
import type { SnippetSummary } from './types';

const ROW_HEIGHT_PX = 44;
const OVERSCAN_ROWS = 8;
const COLUMNS = ['', 'Keyword', 'Name', 'Snippet', 'Group', 'Mode', ''];

// The table of snippets; only the rows in view (and a few around them) are in the page.
export function SnippetListView(props: SnippetViewProps) {
  const { snippets, keyboardIndex } = props;
  const scroller = useRef<HTMLDivElement>(null);
  const virtualizer = useVirtualizer({
    count: snippets.length,
    getScrollElement: () => scroller.current,
    estimateSize: () => ROW_HEIGHT_PX,
    overscan: OVERSCAN_ROWS,
    getItemKey: (index) => snippets[index]?.uuid ?? index,
  });
  useEffect(() => {
    if (keyboardIndex >= 0 && keyboardIndex < snippets.length) virtualizer.scrollToIndex(keyboardIndex);
  }, [keyboardIndex, snippets.length, virtualizer]);

  const rows = virtualizer.getVirtualItems();
  const first = rows[0];
  const last = rows[rows.length - 1];
  const before = first ? first.start : 0;
  const after = last ? virtualizer.getTotalSize() - last.end : 0;
  return (
    <div className="snippet-table-scroller" ref={scroller}>
      <table className="snippet-table">
        <colgroup>
          <col className="col-switch" />
          <col className="col-keyword" />
          <col className="col-name" />
          <col className="col-content" />
          <col className="col-group" />
          <col className="col-mode" />
          <col className="col-actions" />
        </colgroup>
        <thead>
          <tr>
            {COLUMNS.map((column, index) => (
              <th key={index} scope="col">
                {column}
              </th>
            ))}
          </tr>
        </thead>
        <tbody>
          {before > 0 && <tr className="spacer" style={{ height: before }} aria-hidden="true" />}
          {rows.map((row) => {
            const snippet = snippets[row.index];
            return snippet && <SnippetRow key={row.key} snippet={snippet} index={row.index} view={props} />;
          })}
          {after > 0 && <tr className="spacer" style={{ height: after }} aria-hidden="true" />}
        </tbody>
      </table>
    </div>
  );
}

function SnippetRow({ snippet, index, view }: { snippet: SnippetSummary; index: number; view: SnippetViewProps }) {
  const { t, actions, groupNames, keyboardIndex } = view;
  const badge = contentBadge(snippet);
  const blurred = view.isBlurred(snippet.uuid);
  const classes = ['snippet-row', snippet.enabled ? '' : 'disabled', index === keyboardIndex ? 'keyboard-selected' : ''];
  return (
    <tr className={classes.filter(Boolean).join(' ')} data-uuid={snippet.uuid} onClick={() => view.onOpen(snippet)}>
      <td>
        <EnableSwitch snippet={snippet} onToggle={() => void actions.toggleEnabled(snippet)} />
      </td>
      <td>
        <span className="keyword-badge">{snippet.keyword}</span>
      </td>
      <td className="snippet-name-cell">
        {snippet.name ? <span className="snippet-name">{snippet.name}</span> : <span className="muted">{t('untitled')}</span>}
        {snippet.is_favorite && (
          <span className="favorite-mark" title="Favorite">
            ⭐
          </span>
        )}
        {snippet.ai_generated && <span className="ai-badge">🤖 AI</span>}
      </td>
      <td className="snippet-content-cell">
        {badge && (
          <span className="content-badge" title={badge.title}>
            {badge.icon}
          </span>
        )}
        <span className={`snippet-preview${view.isHidden(snippet.uuid) ? ' blurred-content' : ''}`}>{listPreview(snippet)}</span>
      </td>
      <td className="snippet-group-cell">{(snippet.group_id && groupNames.get(snippet.group_id)) || '—'}</td>
      <td className="snippet-mode-cell">{modeLabel(snippet)}</td>
      <td className="snippet-actions-cell">
        <BlurToggle blurred={blurred} notBlurredTitle="Blur content" onToggle={() => view.onToggleBlur(snippet.uuid)} />
        <ControlButton title={t('duplicate')} onPress={() => void actions.duplicate(snippet)}>
          📄
        </ControlButton>
        <DeleteButton title={t('delete')} onDelete={() => void actions.confirmAndDelete(snippet)} />
      </td>
    </tr>
  );
}
