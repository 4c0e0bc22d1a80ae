// File kinds by extension, their size limits by snippet content type, and MIME types.

export const IMAGE_EXTENSIONS: readonly string[] = [
  'jpg', 'jpeg', 'png', 'gif', 'bmp', 'tiff', 'tif', 'webp', 'heif', 'heic', 'raw', 'psd', 'svg', 'ico', 'eps', 'ai',
  'emf', 'wmf', 'dxf', 'dwg', 'ppm', 'pgm', 'pbm', 'pct', 'pict', 'fpx', 'qtif',
];
export const AUDIO_EXTENSIONS: readonly string[] = [
  'mp3', 'wav', 'aac', 'flac', 'ogg', 'wma', 'm4a', 'aiff', 'pcm', 'alac', 'opus', 'mid', 'midi', 'amr', 'ra', 'mp2',
  'ape', 'wv', 'vox', 'caf', 'aa', 'aax',
];
export const VIDEO_EXTENSIONS: readonly string[] = [
  'mp4', 'mkv', 'avi', 'mov', 'wmv', 'flv', 'webm', 'mpeg', 'mpg', '3gp', 'gifv', 'mxf', 'ts', 'm2ts', 'vob', 'dat',
  'divx', 'ogv', 'm4v', 'f4v', 'rm', 'rmvb', 'swf', 'asf', 'mpv', 'hevc',
];

export type FileCategory = 'image' | 'audio' | 'video';

export function getFileCategory(extension: string): FileCategory | undefined {
  const lower = extension.toLowerCase();
  if (IMAGE_EXTENSIONS.includes(lower)) return 'image';
  if (AUDIO_EXTENSIONS.includes(lower)) return 'audio';
  if (VIDEO_EXTENSIONS.includes(lower)) return 'video';
  return undefined;
}

const MIB = 1024 * 1024;

interface SizeLimit {
  bytes: number;
  text: string;
}

function sizeLimit(contentType: string): SizeLimit {
  switch (contentType) {
    case 'Audio':
    case 'AudioWithText':
      return { bytes: 50 * MIB, text: '50 MB' };
    case 'Video':
    case 'VideoWithText':
      return { bytes: 100 * MIB, text: '100 MB' };
    case 'Custom':
      return { bytes: 100 * MIB, text: '100 MB per file' };
    default:
      return { bytes: 10 * MIB, text: '10 MB' };
  }
}

export const getMaxFileSize = (contentType: string): number => sizeLimit(contentType).bytes;
export const formatFileSizeLimit = (contentType: string): string => sizeLimit(contentType).text;

export function formatFileSize(bytes: number): string {
  if (bytes < 1024) return `${bytes} B`;
  if (bytes < MIB) return `${(bytes / 1024).toFixed(1)} KB`;
  return `${(bytes / MIB).toFixed(1)} MB`;
}

const MIME_TYPES: Readonly<Record<string, string>> = {
  jpg: 'image/jpeg', jpeg: 'image/jpeg', png: 'image/png', gif: 'image/gif', bmp: 'image/bmp', tiff: 'image/tiff',
  tif: 'image/tiff', webp: 'image/webp', heif: 'image/heif', heic: 'image/heic', raw: 'image/x-raw',
  psd: 'image/vnd.adobe.photoshop', svg: 'image/svg+xml', ico: 'image/vnd.microsoft.icon', eps: 'application/postscript',
  ai: 'application/postscript', emf: 'image/emf', wmf: 'image/wmf', dxf: 'image/vnd.dxf', dwg: 'image/vnd.dwg',
  ppm: 'image/x-portable-pixmap', pgm: 'image/x-portable-graymap', pbm: 'image/x-portable-bitmap', pct: 'image/x-pict',
  pict: 'image/x-pict', fpx: 'image/vnd.fpx', qtif: 'image/x-quicktime',
  mp3: 'audio/mpeg', mp2: 'audio/mpeg', wav: 'audio/wav', aac: 'audio/aac', flac: 'audio/flac', ogg: 'audio/ogg',
  wma: 'audio/x-ms-wma', m4a: 'audio/mp4', alac: 'audio/mp4', aiff: 'audio/aiff', pcm: 'audio/x-pcm', opus: 'audio/opus',
  mid: 'audio/midi', midi: 'audio/midi', amr: 'audio/amr', ra: 'audio/x-pn-realaudio', ape: 'audio/x-monkeys-audio',
  wv: 'audio/x-wavpack', vox: 'audio/x-vox', caf: 'audio/x-caf', aa: 'audio/x-pn-audibleaudio',
  aax: 'audio/vnd.audible.aax',
  mp4: 'video/mp4', gifv: 'video/mp4', hevc: 'video/mp4', mkv: 'video/x-matroska', avi: 'video/x-msvideo',
  mov: 'video/quicktime', wmv: 'video/x-ms-wmv', flv: 'video/x-flv', webm: 'video/webm', mpeg: 'video/mpeg',
  mpg: 'video/mpeg', dat: 'video/mpeg', mpv: 'video/mpeg', '3gp': 'video/3gpp', mxf: 'application/mxf',
  ts: 'video/mp2t', m2ts: 'video/mp2t', vob: 'video/mp2t', divx: 'video/x-divx', ogv: 'video/ogg', m4v: 'video/x-m4v',
  f4v: 'video/x-f4v', rm: 'application/vnd.rn-realmedia', rmvb: 'application/vnd.rn-realmedia-vbr',
  swf: 'application/x-shockwave-flash', asf: 'video/x-ms-asf',
};

export function getMimeType(extension: string): string | undefined {
  const lower = extension.toLowerCase();
  return Object.prototype.hasOwnProperty.call(MIME_TYPES, lower) ? MIME_TYPES[lower] : undefined;
}
