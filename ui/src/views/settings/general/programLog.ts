import { invoke } from '../../../bridge';

// Failures the user is not shown go to the program's log; a failure to log is dropped.
export function logErrorToProgram(scope: 'SPEECH' | 'SYSTEM', message: string): void {
  invoke('client_log', { level: 'ERROR', scope, message }).catch(() => undefined);
}

export const errorText = (error: unknown) => (error instanceof Error ? error.message : String(error));
