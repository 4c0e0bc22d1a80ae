import AboutSection from './AboutSection';
import AudioSection from './AudioSection';
import InterfaceLanguageSection from './general/InterfaceLanguageSection';
import PerformanceSection from './general/PerformanceSection';
import { FolderOpenIcon, GlobeIcon, PaperPlaneIcon, PulseIcon, SyncIcon } from './icons';
import AdvancedModelSettingsSection from './sections/ai/AdvancedModelSettingsSection';
import AiConfigurationSection from './sections/ai/AiConfigurationSection';
import MemoryManagementSection from './sections/ai/MemoryManagementSection';
import OllamaTipsSection from './sections/ai/OllamaTipsSection';
import SemanticSearchSection from './sections/ai/SemanticSearchSection';
import SmartShorthandSection from './sections/ai/SmartShorthandSection';
import WebSearchGroundingSection from './sections/ai/WebSearchGroundingSection';
import ApplicationUpdatesSection from './sections/ApplicationUpdatesSection';
import BackupRestoreSection from './sections/backup/BackupRestoreSection';
import ClipboardHistorySection from './sections/ClipboardHistorySection';
import DownloadsFolderSection from './sections/DownloadsFolderSection';
import GlobalShortcutsSection from './sections/GlobalShortcutsSection';
import LanSyncSection from './sections/lan/LanSyncSection';
import SystemDiagnosticsSection from './sections/SystemDiagnosticsSection';
import TelegramSyncSection from './sections/telegram/TelegramSyncSection';
import TemplateVariablesSection from './sections/TemplateVariablesSection';
import TextExpanderEngineSection from './sections/TextExpanderEngineSection';
import {
  MENU_SHORTCUT_KEYS,
  type SectionSpec,
  type SettingsValues,
  type ValueName,
} from './types';

type TextValueName = { [N in ValueName]: SettingsValues[N] extends string ? N : never }[ValueName];
type FlagValueName = { [N in ValueName]: SettingsValues[N] extends boolean ? N : never }[ValueName];

// A value saved under its own name, as its text or as "true"/"false".
const textSave = (name: TextValueName) => ({ key: name, from: name, value: (values: SettingsValues) => values[name] });
const flagSave = (name: FlagValueName) => ({
  key: name,
  from: name,
  value: (values: SettingsValues) => (values[name] ? 'true' : 'false'),
});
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
    saves: MENU_SHORTCUT_KEYS.map(textSave),
  },
  {
    id: 'templateVariables',
    group: 'shortcuts',
    mark: '📋',
    headingKey: 'templateVariables',
    Component: TemplateVariablesSection,
  },
  {
    id: 'interfaceLanguage',
    group: 'general',
    mark: headingIcon(GlobeIcon),
    headingKey: 'interfaceLanguage',
    Component: InterfaceLanguageSection,
    saves: [textSave('language')],
  },
  { id: 'performance', group: 'general', mark: '⚡', headingKey: 'performance', Component: PerformanceSection },
  { id: 'audio', group: 'audio', mark: '🔊', headingKey: 'audio', Component: AudioSection },
  {
    id: 'aiConfiguration',
    group: 'ai',
    mark: '🤖',
    headingKey: 'aiConfiguration',
    Component: AiConfigurationSection,
    saves: [textSave('text_model'), textSave('embed_model')],
  },
  {
    id: 'advancedModelSettings',
    group: 'ai',
    mark: '🛠️',
    headingKey: 'advancedModelSettings',
    Component: AdvancedModelSettingsSection,
    saves: [textSave('ollama_url')],
  },
  {
    id: 'smartShorthand',
    group: 'ai',
    mark: '✨',
    headingKey: 'smartShorthand',
    Component: SmartShorthandSection,
    saves: [textSave('smart_shorthand_model')],
  },
  { id: 'memoryManagement', group: 'ai', mark: '🧠', headingKey: 'memoryManagement', Component: MemoryManagementSection },
  {
    id: 'webSearchGrounding',
    group: 'ai',
    mark: headingIcon(GlobeIcon),
    headingKey: 'webSearchGrounding',
    Component: WebSearchGroundingSection,
  },
  { id: 'semanticSearch', group: 'ai', mark: '🔎', headingKey: 'semanticSearch', Component: SemanticSearchSection },
  { id: 'ollamaTips', group: 'ai', mark: '💡', headingKey: 'ollamaTips', Component: OllamaTipsSection },
  {
    id: 'clipboardHistory',
    group: 'sync',
    mark: '📋',
    headingKey: 'clipboardHistory',
    Component: ClipboardHistorySection,
    saves: [textSave('clipboard_retention'), flagSave('recommendations_enabled')],
  },
  {
    id: 'downloadsMagicMenu',
    group: 'sync',
    mark: headingIcon(FolderOpenIcon),
    headingKey: 'downloadsMagicMenu',
    Component: DownloadsFolderSection,
  },
  { id: 'lanSync', group: 'sync', mark: headingIcon(SyncIcon), headingKey: 'lanSyncTitle', Component: LanSyncSection },
  {
    id: 'telegramSyncTitle',
    group: 'sync',
    mark: headingIcon(PaperPlaneIcon),
    headingKey: 'telegramSyncTitle',
    Component: TelegramSyncSection,
  },
  { id: 'backupRestore', group: 'system', mark: '💾', headingKey: 'backupRestore', Component: BackupRestoreSection },
  {
    id: 'applicationUpdates',
    group: 'system',
    mark: '🚀',
    headingKey: 'applicationUpdates',
    Component: ApplicationUpdatesSection,
    saves: [flagSave('auto_update_enabled')],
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
