import { memo, type MouseEvent } from 'react';
import { CopyIcon, FolderOpenIcon } from '../settings/icons';
import { FileThumbnail } from './FileThumbnail';
import { formatAge, localDate } from './fileTexts';
import type { DownloadedFile } from './types';
import { pointerMoved } from '../../utils/pointerMoves';

interface Props {
  file: DownloadedFile;
  index: number;
  selected: boolean;
  nowMs: number;
  onSelect: (index: number) => void;
  onInsert: (path: string) => void;
  onCopyFile: (path: string) => void;
  onOpenLocation: (path: string) => void;
}

export const rowElementId = (index: number) => `downloads-item-${index}`;

// A button's press runs its own action only, not the row's insertion.
function buttonPress(action: () => void) {
  return (event: MouseEvent) => {
    event.stopPropagation();
    event.preventDefault();
    action();
  };
}

export const DownloadRow = memo(function DownloadRow({
  file,
  index,
  selected,
  nowMs,
  onSelect,
  onInsert,
  onCopyFile,
  onOpenLocation,
}: Props) {
  const path = file.absolute_path;
  const subline = file.relative_path !== file.filename ? file.relative_path : localDate(file.modified_ms);
  return (
    <div
      id={rowElementId(index)}
      className={selected ? 'magic-menu-item is-downloads magic-menu-item--selected' : 'magic-menu-item is-downloads'}
      role="option"
      aria-selected={selected}
      onMouseDown={(event) => {
        // Pressing keeps the keyboard in the search field.
        event.preventDefault();
        onInsert(path);
      }}
      onMouseMove={(event) => pointerMoved(event) && !selected && onSelect(index)}
    >
      <div className="downloads-icon-cell">
        <FileThumbnail file={file} />
      </div>
      <div className="downloads-name-cell">
        <span className="magic-item-name downloads-file-name">{file.filename}</span>
        <span className="magic-item-preview downloads-file-subline">{subline}</span>
      </div>
      <span className="downloads-file-size">{file.size_formatted}</span>
      <span className="downloads-file-age">{formatAge(file.modified_ms, nowMs)}</span>
      <div className="magic-item-actions">
        {selected && (
          <>
            <button
              type="button"
              className="magic-action-btn downloads-copy-btn"
              title="Copy file (Ctrl+Shift+C)"
              onMouseDown={buttonPress(() => onCopyFile(path))}
            >
              <CopyIcon />
            </button>
            <button
              type="button"
              className="magic-action-btn downloads-open-btn"
              title="Open location (Ctrl+O)"
              onMouseDown={buttonPress(() => onOpenLocation(path))}
            >
              <FolderOpenIcon />
            </button>
          </>
        )}
      </div>
    </div>
  );
});
