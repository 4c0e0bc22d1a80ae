import { useVirtualizer } from '@tanstack/react-virtual';
import { useEffect, useRef, useState, type RefObject } from 'react';
import { cardPreview } from './previews';
import { BlurToggle, ControlButton, DeleteButton, EnableSwitch } from './SnippetControls';
import type { SnippetViewProps } from './snippetRowModel';
import type { SnippetSummary } from './types';

const CARD_MIN_WIDTH_PX = 240;
const CARD_GAP_PX = 12;
const CARD_ROW_HEIGHT_PX = 156;
const OVERSCAN_ROWS = 3;

// Cards in as many columns as fit the width, drawn a row of cards at a time.
function useColumnCount(element: RefObject<HTMLDivElement | null>): number {
  const [columns, setColumns] = useState(3);
  useEffect(() => {
    const target = element.current;
    if (!target || typeof ResizeObserver !== 'function') return;
    const measure = () => {
      const width = target.clientWidth;
      if (width > 0) setColumns(Math.max(1, Math.floor((width + CARD_GAP_PX) / (CARD_MIN_WIDTH_PX + CARD_GAP_PX))));
    };
    measure();
    const observer = new ResizeObserver(measure);
    observer.observe(target);
    return () => observer.disconnect();
  }, [element]);
  return columns;
}

export function SnippetCardView(props: SnippetViewProps) {
  const { snippets, keyboardIndex } = props;
  const scroller = useRef<HTMLDivElement>(null);
  const columns = useColumnCount(scroller);
  const rowCount = Math.ceil(snippets.length / columns);
  const virtualizer = useVirtualizer({
    count: rowCount,
    getScrollElement: () => scroller.current,
    estimateSize: () => CARD_ROW_HEIGHT_PX,
    overscan: OVERSCAN_ROWS,
  });
  useEffect(() => {
    if (keyboardIndex >= 0 && keyboardIndex < snippets.length) virtualizer.scrollToIndex(Math.floor(keyboardIndex / columns));
  }, [keyboardIndex, columns, snippets.length, virtualizer]);

  return (
    <div className="snippet-cards-scroller" ref={scroller}>
      <div className="snippet-cards" style={{ height: virtualizer.getTotalSize() }}>
        {virtualizer.getVirtualItems().map((row) => (
          <div
            key={row.key}
            className="snippet-card-row"
            style={{ transform: `translateY(${row.start}px)`, gridTemplateColumns: `repeat(${columns}, minmax(0, 1fr))` }}
          >
            {snippets.slice(row.index * columns, (row.index + 1) * columns).map((snippet, offset) => (
              <SnippetCard key={snippet.uuid} snippet={snippet} index={row.index * columns + offset} view={props} />
            ))}
          </div>
        ))}
      </div>
    </div>
  );
}

function SnippetCard({ snippet, index, view }: { snippet: SnippetSummary; index: number; view: SnippetViewProps }) {
  const { t, actions, groupNames, keyboardIndex } = view;
  const classes = ['card', 'snippet-card', snippet.enabled ? '' : 'disabled', index === keyboardIndex ? 'keyboard-selected' : ''];
  return (
    <div className={classes.filter(Boolean).join(' ')} data-uuid={snippet.uuid} onClick={() => view.onOpen(snippet)}>
      <div className="snippet-card-top">
        <span className="keyword-badge">{snippet.keyword}</span>
        <ControlButton title={t('duplicate')} onPress={() => void actions.duplicate(snippet)}>
          📄
        </ControlButton>
      </div>
      <div className="snippet-card-name" title={snippet.name || t('untitled')}>
        {snippet.name || 'Untitled'}
        {snippet.is_favorite && (
          <span className="favorite-mark" title="Favorite">
            ⭐
          </span>
        )}
      </div>
      <div className={`snippet-card-preview${view.isHidden(snippet.uuid) ? ' blurred-content' : ''}`}>{cardPreview(snippet)}</div>
      <div className="snippet-card-footer">
        <span className="snippet-card-group">{(snippet.group_id && groupNames.get(snippet.group_id)) || 'Ungrouped'}</span>
        <BlurToggle
          blurred={view.isBlurred(snippet.uuid)}
          notBlurredTitle="Blur content (hide for screen-share)"
          onToggle={() => view.onToggleBlur(snippet.uuid)}
        />
        <DeleteButton title={t('delete')} onDelete={() => void actions.confirmAndDelete(snippet)} />
        <EnableSwitch snippet={snippet} onToggle={() => void actions.toggleEnabled(snippet)} />
      </div>
    </div>
  );
}
