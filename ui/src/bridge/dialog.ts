import { invokePlugin } from './invoke';

// Native dialogs through the framework's dialog commands.

export type MessageKind = 'info' | 'warning' | 'error';

export interface FileFilter {
  name: string;
  extensions: string[];
}

export interface OpenDialogOptions {
  title?: string;
  filters?: FileFilter[];
  defaultPath?: string;
  multiple?: boolean;
  directory?: boolean;
}

export interface SaveDialogOptions {
  title?: string;
  filters?: FileFilter[];
  defaultPath?: string;
}

interface MessageOptions {
  title?: string;
  kind?: MessageKind;
}

type MessageAnswer = 'ok' | 'cancel' | 'yes' | 'no' | boolean;

function messageDialog(message: string, buttons: 'ok' | 'ok_cancel' | 'yes_no', options: MessageOptions) {
  return invokePlugin<MessageAnswer>('dialog', 'message', {
    message,
    title: options.title ?? '',
    kind: options.kind ?? 'info',
    buttons,
  });
}

const isAffirmative = (answer: MessageAnswer) => answer === true || answer === 'ok' || answer === 'yes';

export async function message(text: string, options: MessageOptions = {}): Promise<void> {
  await messageDialog(text, 'ok', options);
}

// An OK/Cancel dialog: true when the user chose OK.
export async function confirm(text: string, options: MessageOptions = {}): Promise<boolean> {
  return isAffirmative(await messageDialog(text, 'ok_cancel', options));
}

// A Yes/No dialog: true when the user chose Yes.
export async function ask(text: string, options: MessageOptions = {}): Promise<boolean> {
  return isAffirmative(await messageDialog(text, 'yes_no', options));
}

// The picked path, the picked paths when `multiple`, or null when the user cancelled.
export function open(options: OpenDialogOptions = {}): Promise<string | string[] | null> {
  return invokePlugin('dialog', 'open', { options });
}

export function save(options: SaveDialogOptions = {}): Promise<string | null> {
  return invokePlugin('dialog', 'save', { options });
}
