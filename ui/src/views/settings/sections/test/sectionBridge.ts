// The bridge double with the confirmation dialog the sections ask, answered through the
// double's command table under the framework command's name.
import * as double from '../../../../test/bridgeDouble';

export * from '../../../../test/bridgeDouble';

export const dialog = {
  confirm: async (message: string) => Boolean(await double.invoke('plugin:dialog|message', { message })),
};
