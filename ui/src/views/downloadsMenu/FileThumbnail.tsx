import { useState } from 'react';
import { mediaUrl } from '../../bridge/media';
import { FileTypeIcon } from './FileTypeIcon';
import type { DownloadedFile } from './types';

// An image file shows itself, through the program's media route; one the route refuses (or that
// cannot be decoded) falls back to the file-type icon.
export function FileThumbnail({ file }: { file: DownloadedFile }) {
  const [failed, setFailed] = useState(false);
  if (!file.is_image || failed) return <FileTypeIcon filename={file.filename} />;
  return (
    <img
      className="downloads-thumbnail"
      src={mediaUrl(file.absolute_path)}
      alt=""
      title="Image Preview"
      loading="lazy"
      onError={() => setFailed(true)}
    />
  );
}
