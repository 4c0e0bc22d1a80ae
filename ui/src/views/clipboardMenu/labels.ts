// Texts the clipboard menu shows.

export function queueLabel(count: number): string {
  return `Queue ${count} item${count > 1 ? 's' : ''}`;
}

// The checkbox's accessible name: the first 20 characters of the content.
export function selectLabel(content: string | null): string {
  return `Select ${content ? Array.from(content).slice(0, 20).join('') : 'entry'}`;
}

// The application's name as shown: a final ".exe" (any case) dropped.
export function withoutExe(name: string): string {
  return name.replace(/\.exe$/i, '');
}

const IMAGE_DATA_PREFIXES = ['data:image/png;base64,', 'data:image/jpeg;base64,', 'data:image/webp;base64,'];

// The bare base64 of an image data value.
export function bareBase64(data: string): string {
  const prefix = IMAGE_DATA_PREFIXES.find((each) => data.startsWith(each));
  return prefix ? data.slice(prefix.length) : data;
}
