import { playSound } from '../../services/sound';
import { formatFileSize } from '../../utils/fileKinds';
import { ATTACHMENT_ICONS, type Attachment } from './attachments';

export function AttachmentChips({ attachments, onRemove }: { attachments: Attachment[]; onRemove: (id: string) => void }) {
  if (attachments.length === 0) return null;
  return (
    <div className="magic-menu-attachments">
      {attachments.map((attachment) => (
        <div key={attachment.id} className="ai-creator-chip">
          <span aria-hidden="true">{ATTACHMENT_ICONS[attachment.type]}</span>
          <span className="ai-creator-chip-name" title={attachment.name}>
            {attachment.name}
          </span>
          <span className="ai-creator-chip-size">({formatFileSize(attachment.size)})</span>
          <button
            type="button"
            className="ai-creator-chip-remove"
            aria-label={`Remove ${attachment.name}`}
            title="Remove attachment"
            onClick={() => {
              playSound('error_001.ogg');
              onRemove(attachment.id);
            }}
          >
            ✕
          </button>
        </div>
      ))}
    </div>
  );
}
