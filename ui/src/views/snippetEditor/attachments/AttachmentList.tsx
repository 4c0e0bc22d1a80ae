import { playSound } from '../../../services/sound';
import { formatFileSize } from '../../../utils/fileKinds';
import { ATTACHMENT_ICONS } from '../../aiCreator/attachments';
import type { AttachmentItem } from '../types';
import { MAX_ATTACHMENTS } from './fileAttachment';
import type { Attachments } from './useAttachments';

function sizeText(item: AttachmentItem): string {
  return item.file_size === null || item.file_size === undefined ? '' : ` · ${formatFileSize(item.file_size)}`;
}

interface AttachmentRowProps {
  item: AttachmentItem;
  index: number;
  count: number;
  attachments: Attachments;
}

function AttachmentRow({ item, index, count, attachments }: AttachmentRowProps) {
  const extension = item.file_type ? `.${item.file_type.toUpperCase()}` : '';
  return (
    <li className="attachment-row">
      <span className="attachment-icon" aria-hidden="true">
        {ATTACHMENT_ICONS[item.type] ?? ATTACHMENT_ICONS.file}
      </span>
      <span className="attachment-name">{item.file_name}</span>
      <span className="attachment-meta">
        {extension}
        {sizeText(item)}
      </span>
      {index > 0 && (
        <button
          type="button"
          className="attachment-action"
          title="Move Up"
          onClick={() => attachments.move(index, -1)}
        >
          ▲
        </button>
      )}
      {index < count - 1 && (
        <button
          type="button"
          className="attachment-action"
          title="Move Down"
          onClick={() => attachments.move(index, 1)}
        >
          ▼
        </button>
      )}
      <button
        type="button"
        className="attachment-action attachment-remove"
        title="Remove"
        onClick={() => {
          playSound('error_001.ogg');
          attachments.remove(index);
        }}
      >
        ✕
      </button>
    </li>
  );
}

// The snippet's files in order, and while there is room the zone that adds more.
export function AttachmentList({ attachments }: { attachments: Attachments }) {
  const { items } = attachments;
  const remaining = MAX_ATTACHMENTS - items.length;
  return (
    <div className="form-group snippet-attachments">
      <span className="input-label">
        Attachments {items.length}/{MAX_ATTACHMENTS}
      </span>
      {items.length > 0 && (
        <ul className="attachment-list">
          {items.map((item, index) => (
            <AttachmentRow key={item.id} item={item} index={index} count={items.length} attachments={attachments} />
          ))}
        </ul>
      )}
      {remaining > 0 && (
        <button
          type="button"
          className="attachment-drop-zone"
          onClick={() => {
            playSound('open_001.ogg');
            void attachments.chooseFiles();
          }}
        >
          <span>➕ Add attachment ({remaining} remaining)</span>
          <span className="attachment-drop-hint">Images, audio, video, documents — any combination</span>
        </button>
      )}
    </div>
  );
}
