// The math library and its style sheet are fetched on the first formula of a window; the style
// sheet is requested once per window.

type Katex = typeof import('katex').default;

let styleSheetRequested = false;
let library: Promise<Katex> | null = null;

export function loadKatex(): Promise<Katex> {
  if (!styleSheetRequested) {
    styleSheetRequested = true;
    import('katex/dist/katex.min.css').catch((error: unknown) => {
      console.warn('Failed to load the math style sheet:', error);
    });
  }
  library ??= import('katex').then((module) => module.default);
  return library;
}
