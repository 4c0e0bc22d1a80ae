// The bridge double with the dialog and file calls the snippets page makes, each answered
// through the double's command table under the framework command's name.
import * as double from '../../../test/bridgeDouble';

export * from '../../../test/bridgeDouble';

export const dialog = {
  open: (options: Record<string, unknown>) => double.invoke('plugin:dialog|open', options),
  save: (options: Record<string, unknown>) => double.invoke('plugin:dialog|save', options),
  confirm: async (message: string) => Boolean(await double.invoke('plugin:dialog|message', { message })),
};
export const readTextFile = (path: string) => double.invoke('plugin:fs|read_text_file', { path });
export const writeTextFile = (path: string, contents: string) => double.invoke('plugin:fs|write_text_file', { path, contents });
export const openPath = (path: string) => double.invoke('plugin:opener|open_path', { path });
