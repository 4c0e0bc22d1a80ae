// The companion's global reference documents: text files read whole into the preference
// `companion_ref_documents`.

export interface ReferenceDocument {
  name: string;
  size: number;
  content: string;
}

export const MAX_REFERENCE_DOCUMENTS = 10;
export const TOO_MANY_DOCUMENTS = 'Maximum of 10 reference documents allowed.';
const TEXT_EXTENSIONS = ['txt', 'md', 'json', 'csv', 'html', 'xml', 'log', 'yaml', 'yml', 'toml', 'ini', 'cfg', 'conf'];

export const isTextDocument = (name: string) => {
  const dot = name.lastIndexOf('.');
  return dot >= 0 && TEXT_EXTENSIONS.includes(name.slice(dot + 1).toLowerCase());
};

export const skippedText = (name: string) => `Skipped ${name} - Only text-based files are supported currently.`;

export const sizeInKb = (bytes: number) => `${(bytes / 1024).toFixed(1)} KB`;

export function parseReferenceDocuments(stored: unknown): ReferenceDocument[] {
  if (typeof stored !== 'string') return [];
  try {
    const parsed: unknown = JSON.parse(stored);
    if (!Array.isArray(parsed)) return [];
    return parsed.filter(
      (item): item is ReferenceDocument =>
        typeof item === 'object' && item !== null && typeof item.name === 'string' && typeof item.content === 'string',
    );
  } catch {
    return [];
  }
}

export interface AddOutcome {
  documents: ReferenceDocument[];
  messages: string[];
}

// Adds the chosen files, text ones only, while fewer than ten are held.
export async function addReferenceFiles(held: ReferenceDocument[], files: readonly File[]): Promise<AddOutcome> {
  if (files.length > MAX_REFERENCE_DOCUMENTS || held.length >= MAX_REFERENCE_DOCUMENTS)
    return { documents: held, messages: [TOO_MANY_DOCUMENTS] };
  const documents = [...held];
  const messages: string[] = [];
  for (const file of files) {
    if (!isTextDocument(file.name)) {
      messages.push(skippedText(file.name));
      continue;
    }
    if (documents.length >= MAX_REFERENCE_DOCUMENTS) {
      messages.push(TOO_MANY_DOCUMENTS);
      break;
    }
    documents.push({ name: file.name, size: file.size, content: await file.text() });
  }
  return { documents, messages };
}
