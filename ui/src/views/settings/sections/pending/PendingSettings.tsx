import type { Translator } from '../../../../i18n';

// Sections whose owners are not built yet, named by their heading key ("speech" is the rest of
// the Audio section).
export type PendingOwnerId =
  | 'templateVariables'
  | 'aiConfiguration'
  | 'advancedModelSettings'
  | 'smartShorthand'
  | 'memoryManagement'
  | 'webSearchGrounding'
  | 'semanticSearch'
  | 'ollamaTips'
  | 'speech'
  | 'downloadsMagicMenu'
  | 'lanSyncTitle'
  | 'telegramSyncTitle'
  | 'backupRestore';

// Placeholder until the section is written.
export function PendingSettings(_props: { owner: PendingOwnerId; t: Translator }) {
  return null;
}
