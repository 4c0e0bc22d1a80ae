// The page side of the command bridge: the only module that knows how pages reach the program.
export { invoke, invokePlugin, type CommandArgs } from './invoke';
export { emit, emitTo, listen, unlisten, type BridgeEvent, type EventHandler, type UnlistenFn } from './events';
export { desktopKind, windowLabel, windowToken, MAIN_WINDOW_LABEL, type DesktopKind } from './identity';
export {
  allWindowLabels,
  createWebviewWindow,
  getCurrentWindow,
  primaryMonitor,
  windowByLabel,
  type CurrentWindow,
  type DragDrop,
  type Monitor,
} from './window';
export * as dialog from './dialog';
export { openUrl, openPath, revealItemInDir } from './opener';
export { getVersion, getName, getIdentifier } from './app';
export { readFile, readTextFile, writeTextFile } from './fs';
export { mediaUrl } from './media';
export { checkForUpdate, downloadAndInstallUpdate, relaunch, type AvailableUpdate } from './updater';
