import { createContext, useCallback, useContext, useEffect, useMemo, useRef, useState, type ReactNode } from 'react';
import { toastText, type ToastType } from './toastText';

// The single toast of a window: a new one replaces the one on screen.

export type ShowToast = (message: unknown, type?: ToastType, durationMs?: number) => void;

interface ToastState {
  message: string;
  type: ToastType;
}

const ToastContext = createContext<{ showToast: ShowToast } | null>(null);

export const DEFAULT_TOAST_MS = 3500;

export function ToastProvider({ children }: { children: ReactNode }) {
  const [toast, setToast] = useState<ToastState | null>(null);
  const hideTimer = useRef<ReturnType<typeof setTimeout> | null>(null);

  const cancelTimer = () => {
    if (hideTimer.current !== null) clearTimeout(hideTimer.current);
    hideTimer.current = null;
  };

  const showToast = useCallback<ShowToast>((message, type = 'success', durationMs = DEFAULT_TOAST_MS) => {
    if (type === 'error') console.error('Tavrelo Error UI:', message);
    cancelTimer();
    setToast({ message: toastText(message, type), type });
    if (durationMs > 0) {
      hideTimer.current = setTimeout(() => {
        hideTimer.current = null;
        setToast(null);
      }, durationMs);
    }
  }, []);

  useEffect(() => cancelTimer, []);

  const value = useMemo(() => ({ showToast }), [showToast]);
  return (
    <ToastContext.Provider value={value}>
      {children}
      {toast && (
        <div className={`toast ${toast.type}`} role="status">
          {toast.message}
        </div>
      )}
    </ToastContext.Provider>
  );
}

export function useToast(): { showToast: ShowToast } {
  const context = useContext(ToastContext);
  if (!context) throw new Error('useToast must be used within ToastProvider');
  return context;
}
