// The names the pomodoro views share with the main frame's routing.
export const POMODORO_CHANNEL_NAME = 'tavrelo_pomodoro_sync';
export const POMODORO_SYNC_EVENT = 'tavrelo:pomodoro-sync';
export const OPEN_POMODORO_EVENT_NAME = 'tavrelo:open-pomodoro-page';
