import { useEffect, useRef, useState, type Dispatch, type SetStateAction, type UIEvent } from 'react';

const LOAD_MORE_DISTANCE_PX = 50;
const LOAD_MORE_LAST_ROWS = 3;

export interface ListSelection<Row> {
  selectedIndex: number;
  selectedRow: Row | undefined;
  setSelected: Dispatch<SetStateAction<number>>;
  // One row down or up, kept inside the list; near the end the next page loads.
  moveSelection: (step: 1 | -1) => void;
  // The list's scroll handler: near the bottom the next page loads.
  onListScroll: (event: UIEvent<HTMLElement>) => void;
}

// The selected row of a paged list, kept in view. `elementId` names a row's element in the page.
export function useListSelection<Row>(
  rows: Row[],
  loadMore: () => void,
  elementId: (row: Row) => string,
): ListSelection<Row> {
  const [selected, setSelected] = useState(0);
  const selectedIndex = Math.min(selected, rows.length - 1);
  const selectedRow: Row | undefined = rows[selectedIndex];

  // A ref, so a new function each render does not scroll again.
  const idOf = useRef(elementId);
  idOf.current = elementId;
  useEffect(() => {
    if (!selectedRow) return;
    document.getElementById(idOf.current(selectedRow))?.scrollIntoView?.({ block: 'nearest' });
  }, [selectedRow]);

  const moveSelection = (step: 1 | -1) => {
    const next = Math.max(0, Math.min(selectedIndex + step, rows.length - 1));
    setSelected(next);
    if (step === 1 && next >= rows.length - LOAD_MORE_LAST_ROWS) loadMore();
  };

  const onListScroll = (event: UIEvent<HTMLElement>) => {
    const list = event.currentTarget;
    if (list.scrollHeight - list.scrollTop - list.clientHeight <= LOAD_MORE_DISTANCE_PX) loadMore();
  };

  return { selectedIndex, selectedRow, setSelected, moveSelection, onListScroll };
}
