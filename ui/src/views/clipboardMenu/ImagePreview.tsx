import { useClipboardImage } from '../../utils/hooks';
import { previewText } from '../magicMenu/SnippetRowItem';
import type { ClipboardRow } from './types';

// An image entry's picture, fetched on demand when the row came without it, and its recognised
// text when it has one.
export function ImagePreview({ row }: { row: ClipboardRow }) {
  const data = useClipboardImage(row.id, row.content_type, row.image_data);
  return (
    <>
      {data ? (
        <img className="clipboard-image-thumbnail" alt="Clipboard Image" src={`data:image/png;base64,${data}`} />
      ) : (
        <span>Loading image...</span>
      )}
      {row.content?.startsWith('[Image OCR]') && <em className="clipboard-image-text">{previewText(row.content)}</em>}
    </>
  );
}
