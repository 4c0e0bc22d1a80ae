import { onDemandModule } from '../../../utils/onDemandModule';

// The rich text editor's module, fetched on demand. Opening a stored Rich Text snippet starts the
// fetch at once, so that it runs while the snippet itself loads.

const richTextEditor = onDemandModule(() => import('./RichTextEditor'), 'The rich text editor failed to load:');

export const loadRichTextEditor = richTextEditor.load;
export const useRichTextEditorModule = richTextEditor.useModule;
