import { mediaTypesForGroup, TEXT_AND_ATTACHMENT_TYPES, type ContentTypeChoice } from './form/contentTypes';
import type { ContentType } from './types';

interface ContentTypePickerProps {
  value: ContentType;
  groupName: string | undefined;
  onChange: (type: ContentType) => void;
}

export function ContentTypePicker({ value, groupName, onChange }: ContentTypePickerProps) {
  const row = (choices: readonly ContentTypeChoice[]) => (
    <div className="content-type-row">
      {choices.map((choice) => (
        <button
          key={choice.value}
          type="button"
          className={`content-type-btn${choice.value === value ? ' active' : ''}`}
          aria-pressed={choice.value === value}
          onClick={() => onChange(choice.value)}
        >
          {choice.label}
        </button>
      ))}
    </div>
  );
  return (
    <div className="form-group" role="group" aria-labelledby="snippet-content-type-label">
      <span className="input-label" id="snippet-content-type-label">
        Content Type
      </span>
      {row(TEXT_AND_ATTACHMENT_TYPES)}
      {row(mediaTypesForGroup(groupName))}
    </div>
  );
}
