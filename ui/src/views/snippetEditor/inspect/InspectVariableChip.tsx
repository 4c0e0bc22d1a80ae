import { NodeViewWrapper, type ReactNodeViewProps } from '@tiptap/react';
import type { KeyboardEvent, MouseEvent } from 'react';
import { EDIT_INSPECT_VARIABLE_EVENT, type EditInspectVariableDetail } from './inspectVariableText';

// The chip an inspect variable shows as in the rich text; activating it asks the editor to reopen
// the inspect panel with its values.
export function InspectVariableChip({ node }: ReactNodeViewProps) {
  const detail: EditInspectVariableDetail = {
    url: String(node.attrs.url ?? ''),
    selector: String(node.attrs.selector ?? ''),
    preview: String(node.attrs.preview ?? ''),
  };
  const label = detail.preview || detail.selector || detail.url;

  const requestEdit = (event: MouseEvent | KeyboardEvent) => {
    event.preventDefault();
    event.stopPropagation();
    window.dispatchEvent(new CustomEvent<EditInspectVariableDetail>(EDIT_INSPECT_VARIABLE_EVENT, { detail }));
  };
  const onKeyDown = (event: KeyboardEvent) => {
    if (event.key === 'Enter' || event.key === ' ') requestEdit(event);
  };

  return (
    <NodeViewWrapper
      as="span"
      className="inspect-chip"
      role="button"
      tabIndex={0}
      contentEditable={false}
      title={`Click to edit: ${detail.url} | ${detail.selector}`}
      onClick={requestEdit}
      onKeyDown={onKeyDown}
    >
      <span className="inspect-chip-icon" aria-hidden="true">
        ⚙
      </span>
      <span className="inspect-chip-label">{label}</span>
    </NodeViewWrapper>
  );
}
