// A group of translation keys, each with its English and its Indonesian text.
export type TextPairs = Record<string, readonly [english: string, indonesian: string]>;
