import { invoke } from '../../../bridge';
import { copyText } from '../../../services/clipboard';
import { text, type Payload } from './actionProposal';
import { isAssistantSetting, resolveSettingWrite, settingRefusal } from './settingsAction';

// What an action card asks before it runs and what running it does.

export const CONFIRM_TITLE = 'Confirm destructive action';

export function confirmationFor(domain: string, action: string, payload: Payload): string | null {
  if (domain === 'telegram') return 'Send this message via Telegram? This action is not reversible.';
  if (domain === 'backup') return 'Create a new system backup now? The archive is written to disk.';
  const tasks = domain === 'todoist' || domain === 'tasks';
  if (tasks && (action === 'force_sync' || action === 'sync'))
    return 'Force a Todoist sync now? This pushes local changes to Todoist.';
  if (domain === 'tasks' && action === 'delete')
    return `Delete task '${String(payload.id ?? '')}'? It is removed locally and from Todoist.`;
  return null;
}

// The exact text a Telegram card sends, shown in its confirmation.
export const telegramText = (payload: Payload) => text(payload, 'text') ?? '';

const BUTTONS: Record<string, string> = {
  mfa: '🔐 Generate Code',
  diagnostics: '🛠️ Run Diagnostics',
  backup: '💾 Create Backup',
  p2p: '📡 Discover Peers',
  telegram: '✈️ Send Sync',
  blur: '👁️ Toggle Privacy',
  paste_queue: '📑 Clear Queue',
  todoist: '🔄 Sync with Todoist',
  tasks: '🔄 Sync with Todoist',
  audio: '🎙️ Apply Audio Action',
  speech: '🎙️ Apply Audio Action',
  pomodoro: '🍅 Control Pomodoro',
  snippet: '💾 Save Snippet',
};

export function actionButtonLabel(domain: string, title: string): string {
  if (domain === 'settings') {
    const lower = title.toLowerCase();
    return lower.includes('prompt') || lower.includes('system') ? '⚙️ Enable System Prompt' : '⚙️ Apply Setting';
  }
  return BUTTONS[domain] ?? '⚡ Apply Action';
}

const ICONS: Record<string, string> = {
  settings: '⚙️',
  clipboard: '📋',
  telegram: '✈️',
  backup: '💾',
  blur: '👁️',
  paste_queue: '📑',
  todoist: '✅',
  tasks: '✅',
  stats: '📊',
  statistics: '📊',
  snippet: '📝',
  audio: '🎙️',
  speech: '🎙️',
  pomodoro: '🍅',
  journal: '📖',
  p2p: '📡',
  mfa: '🔐',
  tags: '🏷️',
};
export const domainIcon = (domain: string) => ICONS[domain] ?? '⚡';

export interface ActionOutcome {
  message: string;
  code?: string;
}

// Runs the card once the user agreed (where asked). A settings card names the key and value it
// writes; one outside the assistant's own settings is refused here before anything is called.
export async function runAction(domain: string, action: string, payload: Payload): Promise<ActionOutcome> {
  if (domain === 'mfa' && typeof payload.uuid === 'string') {
    const code = await invoke<string>('mfa_generate_code', { uuid: payload.uuid });
    try {
      await copyText(String(code));
    } catch {
      // The code is shown on the card either way.
    }
    return { message: 'Active TOTP Code:', code: String(code) };
  }
  let sent = payload;
  if (domain === 'settings') {
    const { key, value } = resolveSettingWrite(payload);
    if (!isAssistantSetting(key)) throw settingRefusal(key);
    sent = { ...payload, key, value };
  }
  const message = await invoke<string>('execute_hub_action', { domain, action, payload: sent });
  return { message: String(message) };
}
