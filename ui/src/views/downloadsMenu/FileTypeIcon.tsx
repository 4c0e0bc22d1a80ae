import { fileExtension, fileTypeTooltip } from './fileTexts';

// Colours of the page glyph by the kind of file; other extensions are drawn in the muted text
// colour.
const KIND_COLOURS: readonly [colour: string, extensions: readonly string[]][] = [
  ['var(--accent-error)', ['pdf']],
  ['var(--accent-info)', ['doc', 'docx', 'odt', 'rtf', 'txt', 'md']],
  ['var(--accent-success)', ['xls', 'xlsx', 'ods', 'csv']],
  ['var(--accent-warning)', ['zip', 'rar', '7z', 'gz', 'tar', 'bz2', 'xz']],
  ['var(--accent-ai)', ['mp3', 'wav', 'flac', 'ogg', 'm4a', 'mp4', 'mkv', 'mov', 'avi', 'webm']],
  ['var(--accent-secondary)', ['exe', 'msi', 'dmg', 'deb', 'appimage', 'sh', 'bat']],
  ['var(--accent-primary)', ['ppt', 'pptx', 'odp', 'key']],
];
const PLAIN_COLOUR = 'var(--text-tertiary)';
const LABEL_MAX = 4;

export function kindColour(extension: string | undefined): string {
  if (extension === undefined) return PLAIN_COLOUR;
  return KIND_COLOURS.find(([, extensions]) => extensions.includes(extension))?.[0] ?? PLAIN_COLOUR;
}

// A page glyph labelled with the file's extension.
export function FileTypeIcon({ filename }: { filename: string }) {
  const extension = fileExtension(filename);
  const colour = kindColour(extension);
  return (
    <span className="downloads-file-icon" title={fileTypeTooltip(extension)} data-extension={extension ?? ''}>
      <svg width="30" height="36" viewBox="0 0 30 36" aria-hidden="true">
        <path d="M3 1h16l8 8v24a2 2 0 0 1-2 2H3a2 2 0 0 1-2-2V3a2 2 0 0 1 2-2z" fill="none" stroke={colour} strokeWidth="2" />
        <path d="M19 1v8h8" fill="none" stroke={colour} strokeWidth="2" />
        {extension !== undefined && (
          <text x="14" y="27" textAnchor="middle" fontSize="8" fontWeight="700" fill={colour}>
            {extension.slice(0, LABEL_MAX).toUpperCase()}
          </text>
        )}
      </svg>
    </span>
  );
}
