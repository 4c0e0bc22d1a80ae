// Selectors most pages answer, offered as one-click choices in the panel.
export const INSPECT_PRESETS: readonly { labelKey: string; selector: string }[] = [
  { labelKey: 'inspectPresetHeading', selector: 'h1' },
  { labelKey: 'inspectPresetPageTitle', selector: 'title' },
  { labelKey: 'inspectPresetParagraph', selector: 'p' },
  { labelKey: 'inspectPresetArticle', selector: 'article, main, #content' },
  { labelKey: 'inspectPresetPrice', selector: "[class*='price'], .price, [data-price]" },
];
