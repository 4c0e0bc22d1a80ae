import type { Translator } from '../../i18n';
import { PopupMenu, type MenuEntry } from './PopupMenu';
import type { LibraryFormat } from './useLibraryTransfer';

interface MoreMenuProps {
  t: Translator;
  onImport: (format: LibraryFormat) => void;
  onImportLegacy: () => void;
  onExport: (format: LibraryFormat) => void;
  onCheatSheet: () => void;
  onDeleteAll: () => void;
}

export function MoreMenu({ t, onImport, onImportLegacy, onExport, onCheatSheet, onDeleteAll }: MoreMenuProps) {
  const entries: MenuEntry[] = [
    { key: 'import-json', label: t('importAsJson'), onSelect: () => onImport('json') },
    { key: 'import-csv', label: t('importAsCsv'), onSelect: () => onImport('csv') },
    { key: 'after-import', separator: true },
    { key: 'import-legacy', label: t('importFromBeeftext'), onSelect: onImportLegacy },
    { key: 'export-json', label: t('exportAsJson'), onSelect: () => onExport('json') },
    { key: 'export-csv', label: t('exportAsCsv'), onSelect: () => onExport('csv') },
    { key: 'after-export', separator: true },
    { key: 'cheat-sheet', label: t('cheatSheetIcon'), onSelect: onCheatSheet },
    { key: 'before-delete', separator: true },
    { key: 'delete-all', label: t('deleteAllSnippetsIcon'), onSelect: onDeleteAll, danger: true },
  ];
  return <PopupMenu label="⋮ More" buttonClassName="btn btn-secondary more-menu-button" menuClassName="more-menu" entries={entries} />;
}
