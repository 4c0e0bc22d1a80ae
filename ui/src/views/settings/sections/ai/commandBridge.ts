import { windowToken } from '../../../../bridge';

// Whether the page runs inside the program: only then does it carry a window token, and only
// then can it call commands.
export function hasCommandBridge(): boolean {
  return windowToken() !== null;
}
