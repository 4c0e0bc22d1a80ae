import { desktopKind } from '../bridge/identity';

// The stored source of typed text names the way it was caught on another desktop's keyboard
// hook; a Linux user reads it as what it is.
const TYPED_SOURCE = 'Keyboard Hook';

// What a clipboard row says about where its text came from.
export function sourceAppText(sourceApp: string | null | undefined): string {
  if (!sourceApp) return 'Clipboard';
  if (sourceApp === TYPED_SOURCE && desktopKind() === 'linux') return 'Typed text';
  return sourceApp;
}
