import type { FileFilter } from '../../../bridge/dialog';
import { AUDIO_EXTENSIONS, IMAGE_EXTENSIONS, VIDEO_EXTENSIONS } from '../../../utils/fileKinds';
import type { ContentType } from '../types';

// The file dialog's filters for the attachments a content type takes.

const DOCUMENT_EXTENSIONS = ['pdf', 'doc', 'docx', 'xls', 'xlsx', 'ppt', 'pptx', 'txt', 'html', 'json', 'md', 'eml'];
const ARCHIVE_EXTENSIONS = ['zip', 'rar', '7z'];

const IMAGES: FileFilter = { name: 'Images', extensions: [...IMAGE_EXTENSIONS] };
const AUDIO: FileFilter = { name: 'Audio', extensions: [...AUDIO_EXTENSIONS] };
const VIDEO: FileFilter = { name: 'Video', extensions: [...VIDEO_EXTENSIONS] };
const DOCUMENTS: FileFilter = { name: 'Documents', extensions: DOCUMENT_EXTENSIONS };
const ALL_FILES: FileFilter = { name: 'All Files', extensions: ['*'] };
const ALL_SUPPORTED: FileFilter = {
  name: 'All Supported',
  extensions: [...IMAGE_EXTENSIONS, ...AUDIO_EXTENSIONS, ...VIDEO_EXTENSIONS, ...DOCUMENT_EXTENSIONS, ...ARCHIVE_EXTENSIONS],
};

export function fileDialogFilters(contentType: ContentType): FileFilter[] {
  switch (contentType) {
    case 'Image':
    case 'Both':
      return [IMAGES];
    case 'Audio':
    case 'AudioWithText':
      return [AUDIO];
    case 'Video':
    case 'VideoWithText':
      return [VIDEO];
    case 'File':
    case 'TextWithFile':
      return [DOCUMENTS, ALL_FILES];
    default:
      return [ALL_SUPPORTED, IMAGES, AUDIO, VIDEO, DOCUMENTS, ALL_FILES];
  }
}
