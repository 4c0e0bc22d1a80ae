// The activity commands answer with codes; the pages show what a user can do about each instead.

const TURN_TRACKING_ON = 'Turn activity tracking on in Statistics → Digital Tracker';

const TEXTS: Record<string, string> = {
  ACTIVITY_KEY_MISSING: `Activity tracking has not been turned on yet. ${TURN_TRACKING_ON}.`,
  ACTIVITY_DATA_DIR_MISSING: `Nothing has been recorded yet. ${TURN_TRACKING_ON}.`,
  ACTIVITY_DB_DECRYPTION_FAILED:
    "The activity history could not be opened with this computer's key. Clearing the history in Statistics → Digital Tracker starts it afresh.",
  FAILED_TO_APPLY_ENCRYPTION_KEY:
    "The activity history could not be opened with this computer's key. Clearing the history in Statistics → Digital Tracker starts it afresh.",
  FAILED_TO_OPEN_ACTIVITY_DB: 'The activity history could not be opened. Check that the data folder can be written.',
  ACTIVITY_DATA_DIR_CREATE_FAILED:
    'The folder for the activity history could not be created. Check that the data folder can be written.',
  SCREENSHOT_DIR_CREATE_FAILED:
    'The folder for activity screenshots could not be created. Check that the data folder can be written.',
  ACTIVITY_PAUSE_MODE_INVALID: 'That pause is not one of the offered choices.',
  ACTIVITY_PAUSE_UNTIL_INVALID: 'The stored end of the pause could not be read. Switch tracking off and on again.',
};

function rawText(error: unknown): string {
  if (typeof error === 'string') return error;
  if (error instanceof Error) return error.message;
  return String(error);
}

// Nothing was ever recorded: a page shows its empty state with the way to start, not an error.
export function meansNoActivityYet(error: unknown): boolean {
  const text = rawText(error).trim();
  return text === 'ACTIVITY_KEY_MISSING' || text === 'ACTIVITY_DATA_DIR_MISSING';
}

// A known code in words; any other text as it is.
export function activityErrorText(error: unknown): string {
  const text = rawText(error);
  return TEXTS[text.trim()] ?? text;
}

export const NO_ACTIVITY_HINT = `Journals are written from your tracked activity. ${TURN_TRACKING_ON}.`;
