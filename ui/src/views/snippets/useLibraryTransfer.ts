import { useMemo } from 'react';
import { dialog, invoke, openPath, readTextFile, writeTextFile } from '../../bridge';
import type { Translator } from '../../i18n';
import { playSound } from '../../services/sound';
import type { ShowToast } from '../../services/toast';
import { reportError } from '../../utils/apiError';
import { CSV_FILE, HTML_FILE, JSON_FILE, pickFile, pickSaveTarget, type FileKind } from './libraryFiles';
import {
  FINAL_DELETE_CONFIRMATION,
  holdsExecutableToken,
  IMPORT_BLOCKED_MESSAGE,
  IMPORT_MODE_QUESTION,
  importModeFor,
} from './questions';

export interface ImportResult {
  snippets_imported: number;
  groups_imported: number;
  errors: string[];
}

export type LibraryFormat = 'json' | 'csv';

interface FormatRules {
  file: FileKind;
  importCommand: string;
  contentKey: string;
  exportCommand: string;
  exportName: string;
  importContext: string;
  exportContext: string;
}

const FORMATS: Record<LibraryFormat, FormatRules> = {
  json: {
    file: JSON_FILE,
    importCommand: 'import_json',
    contentKey: 'jsonContent',
    exportCommand: 'export_json',
    exportName: 'tavrelo-export.json',
    importContext: 'Failed to import JSON file',
    exportContext: 'Failed to export JSON file',
  },
  csv: {
    file: CSV_FILE,
    importCommand: 'import_csv',
    contentKey: 'csvContent',
    exportCommand: 'export_csv',
    exportName: 'tavrelo-export.csv',
    importContext: 'Failed to import CSV file',
    exportContext: 'Failed to export CSV file',
  },
};

const errorsOf = (result: ImportResult) => (Array.isArray(result?.errors) ? result.errors : []);

interface TransferDeps {
  showToast: ShowToast;
  t: Translator;
  reload: () => Promise<void>;
}

// Moving the whole library in and out: imports, exports, the printable cheat sheet and the
// wipe. Each step waits for the user's answer; a cancelled dialog ends the action quietly.
export function useLibraryTransfer({ showToast, t, reload }: TransferDeps) {
  return useMemo(() => {
    const askImportMode = async () => importModeFor(await dialog.confirm(IMPORT_MODE_QUESTION));

    return {
      async importLibrary(format: LibraryFormat) {
        const rules = FORMATS[format];
        try {
          const path = await pickFile(rules.file);
          if (!path) return;
          const text = await readTextFile(path);
          if (holdsExecutableToken(text)) {
            showToast(IMPORT_BLOCKED_MESSAGE, 'error');
            return;
          }
          const importMode = await askImportMode();
          const result = await invoke<ImportResult>(rules.importCommand, { [rules.contentKey]: text, importMode });
          const groups = format === 'json' ? result.groups_imported : 0;
          showToast(t('importedSnippetsAndGroups', result.snippets_imported, groups));
          const errors = errorsOf(result);
          if (errors.length > 0) {
            const joined = errors.join('; ');
            showToast(format === 'json' ? t('errorsList', joined) : `Errors: ${joined}`, 'error');
          }
          await reload();
        } catch (error) {
          reportError(error, showToast, rules.importContext);
        }
      },

      // Sends the file as it is (its own format has no executable tokens to refuse); resolves
      // with the result, or null when cancelled or failed.
      async importLegacy(): Promise<ImportResult | null> {
        try {
          const path = await pickFile();
          if (!path) return null;
          const text = await readTextFile(path);
          const importMode = await askImportMode();
          const result = await invoke<ImportResult>('import_legacy_beeftext', { jsonContent: text, importMode });
          showToast(t('importedSnippetsAndGroups', result.snippets_imported, result.groups_imported));
          await reload();
          return { ...result, errors: errorsOf(result) };
        } catch (error) {
          showToast(error, 'error');
          return null;
        }
      },

      async exportLibrary(format: LibraryFormat) {
        const rules = FORMATS[format];
        try {
          const path = await pickSaveTarget(rules.file, rules.exportName);
          if (!path) return;
          await writeTextFile(path, await invoke<string>(rules.exportCommand));
          showToast(format === 'json' ? t('savedToPath', path) : `Saved to ${path}`);
        } catch (error) {
          reportError(error, showToast, rules.exportContext);
        }
      },

      async saveCheatSheet() {
        try {
          const path = await pickSaveTarget(HTML_FILE, 'cheat-sheet.html');
          if (!path) return;
          await writeTextFile(path, await invoke<string>('generate_cheat_sheet'));
          await openPath(path);
          showToast(`Saved to ${path}`);
        } catch (error) {
          showToast(error, 'error');
        }
      },

      async deleteEverything() {
        playSound('error_001.ogg');
        try {
          if (!(await dialog.confirm(t('confirmDeleteAllSnippets')))) return;
          if (!window.confirm(FINAL_DELETE_CONFIRMATION)) return;
          await invoke('clear_all_data');
          playSound('drop_001.ogg');
          showToast(t('allSnippetsDeleted'));
          await reload();
        } catch (error) {
          reportError(error, showToast, 'Failed to delete all data');
        }
      },
    };
  }, [showToast, t, reload]);
}

export type LibraryTransfer = ReturnType<typeof useLibraryTransfer>;
