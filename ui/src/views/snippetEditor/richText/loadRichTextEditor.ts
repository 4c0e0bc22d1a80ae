// The rich text editor's module, fetched on demand. Opening a stored Rich Text snippet starts the
// fetch at once, so that it runs while the snippet itself loads.
export const loadRichTextEditor = () => import('./RichTextEditor');
