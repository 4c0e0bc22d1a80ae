import type { ComponentType } from 'react';
import AboutSection from './AboutSection';
import AudioSection from './AudioSection';
import InterfaceLanguageSection from './general/InterfaceLanguageSection';
import PerformanceSection from './general/PerformanceSection';
import { FolderIcon, GlobeIcon, PaperPlaneIcon, PulseIcon, SyncIcon } from './icons';
import ApplicationUpdatesSection from './sections/ApplicationUpdatesSection';
import ClipboardHistorySection from './sections/ClipboardHistorySection';
import GlobalShortcutsSection from './sections/GlobalShortcutsSection';
import { PendingSettings, type PendingOwnerId } from './sections/pending/PendingSettings';
import SystemDiagnosticsSection from './sections/SystemDiagnosticsSection';
import TextExpanderEngineSection from './sections/TextExpanderEngineSection';
import { MENU_SHORTCUT_KEYS, type SectionProps, type SectionSpec } from './types';

// A section whose owner is not built yet: its stored preferences, read-only.
function pending(owner: PendingOwnerId): ComponentType<SectionProps> {
  function PendingSection({ t }: SectionProps) {
    return <PendingSettings owner={owner} t={t} />;
  }
  PendingSection.displayName = `Pending(${owner})`;
  return PendingSection;
}

const flag = (on: boolean) => (on ? 'true' : 'false');
const headingIcon = (Icon: typeof GlobeIcon) => <Icon size={18} className="settings-heading-icon" />;

// Every section in body order, with the preferences the Save batch writes for it.
export const SECTIONS: readonly SectionSpec[] = [
  {
    id: 'textExpanderEngine',
    group: 'shortcuts',
    mark: '⌨️',
    headingKey: 'textExpanderEngine',
    Component: TextExpanderEngineSection,
  },
  {
    id: 'globalShortcuts',
    group: 'shortcuts',
    mark: '⌨️',
    headingKey: 'globalShortcuts',
    Component: GlobalShortcutsSection,
    saves: MENU_SHORTCUT_KEYS.map((key) => ({ key, from: key, value: (values) => values[key] })),
  },
  { id: 'templateVariables', group: 'shortcuts', mark: '📋', headingKey: 'templateVariables', Component: pending('templateVariables') },
  {
    id: 'interfaceLanguage',
    group: 'general',
    mark: headingIcon(GlobeIcon),
    headingKey: 'interfaceLanguage',
    Component: InterfaceLanguageSection,
    saves: [{ key: 'language', from: 'language', value: (values) => values.language }],
  },
  { id: 'performance', group: 'general', mark: '⚡', headingKey: 'performance', Component: PerformanceSection },
  { id: 'audio', group: 'audio', mark: '🔊', headingKey: 'audio', Component: AudioSection },
  { id: 'aiConfiguration', group: 'ai', mark: '🤖', headingKey: 'aiConfiguration', Component: pending('aiConfiguration') },
  {
    id: 'advancedModelSettings',
    group: 'ai',
    mark: '🛠️',
    headingKey: 'advancedModelSettings',
    Component: pending('advancedModelSettings'),
  },
  { id: 'smartShorthand', group: 'ai', mark: '✨', headingKey: 'smartShorthand', Component: pending('smartShorthand') },
  { id: 'memoryManagement', group: 'ai', mark: '🧠', headingKey: 'memoryManagement', Component: pending('memoryManagement') },
  {
    id: 'webSearchGrounding',
    group: 'ai',
    mark: headingIcon(GlobeIcon),
    headingKey: 'webSearchGrounding',
    Component: pending('webSearchGrounding'),
  },
  { id: 'semanticSearch', group: 'ai', mark: '🔎', headingKey: 'semanticSearch', Component: pending('semanticSearch') },
  { id: 'ollamaTips', group: 'ai', mark: '💡', headingKey: 'ollamaTips', Component: pending('ollamaTips') },
  {
    id: 'clipboardHistory',
    group: 'sync',
    mark: '📋',
    headingKey: 'clipboardHistory',
    Component: ClipboardHistorySection,
    saves: [
      { key: 'clipboard_retention', from: 'clipboard_retention', value: (values) => values.clipboard_retention },
      { key: 'recommendations_enabled', from: 'recommendations_enabled', value: (values) => flag(values.recommendations_enabled) },
    ],
  },
  {
    id: 'downloadsMagicMenu',
    group: 'sync',
    mark: headingIcon(FolderIcon),
    headingKey: 'downloadsMagicMenu',
    Component: pending('downloadsMagicMenu'),
  },
  { id: 'lanSync', group: 'sync', mark: headingIcon(SyncIcon), headingKey: 'lanSyncTitle', Component: pending('lanSyncTitle') },
  {
    id: 'telegramSync',
    group: 'sync',
    mark: headingIcon(PaperPlaneIcon),
    headingKey: 'telegramSyncTitle',
    Component: pending('telegramSyncTitle'),
  },
  { id: 'backupRestore', group: 'system', mark: '💾', headingKey: 'backupRestore', Component: pending('backupRestore') },
  {
    id: 'applicationUpdates',
    group: 'system',
    mark: '🚀',
    headingKey: 'applicationUpdates',
    Component: ApplicationUpdatesSection,
    saves: [{ key: 'auto_update_enabled', from: 'auto_update_enabled', value: (values) => flag(values.auto_update_enabled) }],
  },
  {
    id: 'systemDiagnostics',
    group: 'system',
    mark: headingIcon(PulseIcon),
    headingKey: 'systemDiagnosticsTitle',
    Component: SystemDiagnosticsSection,
  },
  { id: 'about', group: 'system', mark: 'ℹ️', headingKey: 'about', Component: AboutSection },
];
