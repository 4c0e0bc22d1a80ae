import { mergeAttributes, Node, nodeInputRule, nodePasteRule, ReactNodeViewRenderer } from '@tiptap/react';
import { InspectVariableChip } from './InspectVariableChip';
import { inspectVariableText, parseInspectVariableText, readInspectOccurrence } from './inspectVariableText';

export const INSPECT_VARIABLE_NODE = 'inspectVariable';
const PREFIX = '#{inspect:';

export interface InspectVariableAttributes {
  url: string;
  selector: string;
  preview: string;
}

const fromOccurrence = (occurrence: string): InspectVariableAttributes => ({
  ...readInspectOccurrence(occurrence.slice(PREFIX.length)),
  preview: '',
});

const occurrenceAttributes = (match: RegExpMatchArray) => fromOccurrence(match[0]);

// A saved chip carries its values in data attributes; a span written by hand holds only the
// variable's text.
function readChip(element: HTMLElement): InspectVariableAttributes | false {
  if (element.hasAttribute('data-url')) {
    return {
      url: element.getAttribute('data-url') ?? '',
      selector: element.getAttribute('data-selector') ?? '',
      preview: element.getAttribute('data-preview') ?? '',
    };
  }
  const text = (element.textContent ?? '').trim();
  return text.startsWith(PREFIX) ? fromOccurrence(text) : false;
}

// What the editor inserts for a text that is exactly one inspect variable, else null.
export function inspectVariableContent(text: string, preview = '') {
  const reference = parseInspectVariableText(text);
  if (!reference) return null;
  return { type: INSPECT_VARIABLE_NODE, attrs: { ...reference, preview } };
}

// The rich text's inspect variable: an indivisible inline chip that keeps the variable's syntax
// in the saved HTML and in the plain text.
export const InspectVariable = Node.create({
  name: INSPECT_VARIABLE_NODE,
  group: 'inline',
  inline: true,
  atom: true,
  selectable: true,

  addAttributes() {
    // Read and written as a whole by parseHTML and renderHTML below.
    const attribute = (name: string) => ({
      default: '',
      parseHTML: () => undefined,
      renderHTML: (attributes: Record<string, unknown>) => ({ [`data-${name}`]: attributes[name] }),
    });
    return { url: attribute('url'), selector: attribute('selector'), preview: attribute('preview') };
  },

  parseHTML() {
    return [{ tag: 'span[data-type="inspect-variable"]', getAttrs: (element) => readChip(element) }];
  },

  renderHTML({ node, HTMLAttributes }) {
    return [
      'span',
      mergeAttributes({ 'data-type': 'inspect-variable' }, HTMLAttributes),
      inspectVariableText(node.attrs.url as string, node.attrs.selector as string),
    ];
  },

  renderText({ node }) {
    return inspectVariableText(node.attrs.url as string, node.attrs.selector as string);
  },

  addNodeView() {
    return ReactNodeViewRenderer(InspectVariableChip);
  },

  addInputRules() {
    return [nodeInputRule({ find: /#\{inspect:[^}]+\}$/, type: this.type, getAttributes: occurrenceAttributes })];
  },

  addPasteRules() {
    return [nodePasteRule({ find: /#\{inspect:[^}]+\}/g, type: this.type, getAttributes: occurrenceAttributes })];
  },
});
