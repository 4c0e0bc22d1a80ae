import { Node } from '@tiptap/react';

// Placeholder until the chip is built: the rich editor's inline inspect element.
export const InspectVariable = Node.create({
  name: 'inspectVariable',
  group: 'inline',
  inline: true,
  atom: true,
});
