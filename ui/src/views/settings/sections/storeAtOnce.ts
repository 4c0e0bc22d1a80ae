import type { ShowToast } from '../../../services/toast';
import { reportError } from '../../../utils/apiError';

// A switch that stores its new state at once: the state shows before the command answers, a
// success toast confirms it, and a failure puts the former state back with an error toast.
export async function storeSwitchAtOnce({
  next,
  show,
  store,
  successText,
  errorContext,
  showToast,
}: {
  next: boolean;
  show: (state: boolean) => void;
  store: (state: boolean) => Promise<unknown>;
  successText?: (state: boolean) => string;
  errorContext: string;
  showToast: ShowToast;
}): Promise<void> {
  show(next);
  try {
    await store(next);
    if (successText) showToast(successText(next), 'success');
  } catch (error) {
    show(!next);
    reportError(error, showToast, errorContext);
  }
}
