export { renderMarkdown, type RenderMarkdownOptions } from './renderMarkdown';
export { stripMarkdown } from './stripMarkdown';
export { openExternalUrl } from './openExternalUrl';
export { MathRenderer } from './MathRenderer';
export type { Source } from './citations';
