import TextAlign from '@tiptap/extension-text-align';
import { Color, TextStyle } from '@tiptap/extension-text-style';
import StarterKit from '@tiptap/starter-kit';
import { InspectVariable } from '../inspect/inspectVariableNode';

// What the rich text editor supports: paragraphs, marks, lists, headings 1-3, links that are made
// as one types and never opened by a click, text colour, alignment, and inspect chips.
export const richTextExtensions = [
  StarterKit.configure({
    heading: { levels: [1, 2, 3] },
    link: { autolink: true, openOnClick: false },
  }),
  TextStyle,
  Color,
  TextAlign.configure({ types: ['heading', 'paragraph'] }),
  InspectVariable,
];
