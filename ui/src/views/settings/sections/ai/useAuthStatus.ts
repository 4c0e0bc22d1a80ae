import { useCallback, useEffect, useState } from 'react';
import { getCurrentWindow, invoke } from '../../../../bridge';

export interface AuthStatus {
  has_key: boolean;
  public_key: string;
  is_signed_in: boolean;
  api_key_configured: boolean;
}

const SIGNED_OUT: AuthStatus = { has_key: false, public_key: '', is_signed_in: false, api_key_configured: false };

// The server's sign-in state, read on opening and whenever the window regains focus (the user
// signs in in the browser). A failed read is only logged.
export function useAuthStatus(): [AuthStatus, () => Promise<void>] {
  const [status, setStatus] = useState<AuthStatus>(SIGNED_OUT);
  const refresh = useCallback(async () => {
    try {
      const answer = await invoke<AuthStatus | null>('get_ollama_auth_status');
      if (answer && typeof answer === 'object') setStatus({ ...SIGNED_OUT, ...answer });
    } catch (error) {
      console.error('Failed to read the Ollama sign-in status:', error);
    }
  }, []);
  useEffect(() => {
    void refresh();
    let stop: (() => void) | null = null;
    let ended = false;
    void getCurrentWindow()
      .onFocusChanged((focused: boolean) => {
        if (focused) void refresh();
      })
      .then((unlisten: () => void) => {
        if (ended) unlisten();
        else stop = unlisten;
      });
    return () => {
      ended = true;
      stop?.();
    };
  }, [refresh]);
  return [status, refresh];
}
