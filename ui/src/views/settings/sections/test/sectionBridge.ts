// The bridge double with the native dialogs the sections ask, answered through the double's
// command table under the framework commands' names.
import * as double from '../../../../test/bridgeDouble';

export * from '../../../../test/bridgeDouble';

export const dialog = {
  confirm: async (message: string) => Boolean(await double.invoke('plugin:dialog|message', { message })),
  open: async (options: Record<string, unknown>) =>
    (await double.invoke('plugin:dialog|open', { options })) as string | string[] | null,
};
