import { windowByLabel } from '../bridge';

// The floating companion's windows, as the main window shows and hides them around its own
// focus.

export const COMPANION_WINDOW_LABELS = ['floating-icon', 'floating-sidebar', 'ai-chatbot'] as const;

// Closes the companion's windows; true when every close succeeded.
export async function closeFloatingCompanionWindows(): Promise<boolean> {
  const outcomes = await Promise.all(
    COMPANION_WINDOW_LABELS.map((label) =>
      windowByLabel(label)
        .close()
        .then(
          () => true,
          (error: unknown) => {
            console.warn(`Failed to close the companion window ${label}:`, error);
            return false;
          },
        ),
    ),
  );
  return outcomes.every(Boolean);
}

// The floating icon is created by the companion, which this build does not have yet: showing it
// fails and says so in the console.
export async function showFloatingCompanion(): Promise<boolean> {
  console.warn('Failed to show AI Companion:', 'the floating companion is not part of this build');
  return false;
}
