import { Component, type ErrorInfo, type ReactNode } from 'react';
import { playSound } from '../services/sound';
import { getLocalizedText } from './localizedText';
import { MODULE_FETCH_FAILURE, reloadWithFreshModules } from './reload';

interface State {
  hasError: boolean;
  error: Error | null;
}

const FALLBACK_MESSAGE = 'An unexpected error occurred.';

export function handleReload(error: Error | null): void {
  if (error?.message?.includes(MODULE_FETCH_FAILURE)) reloadWithFreshModules();
  else window.location.reload();
}

// Replaces the whole window with an error panel when anything below it fails to render,
// including a view module that could not be fetched.
export class ErrorBoundary extends Component<{ children: ReactNode }, State> {
  state: State = { hasError: false, error: null };

  static getDerivedStateFromError(error: unknown): State {
    return { hasError: true, error: error instanceof Error ? error : new Error(String(error)) };
  }

  componentDidCatch(error: unknown, info: ErrorInfo): void {
    console.error('Uncaught error:', error, info.componentStack);
  }

  private onReload = () => {
    playSound('click_001.ogg');
    handleReload(this.state.error);
  };

  render() {
    if (!this.state.hasError) return this.props.children;
    return (
      <div
        role="alert"
        style={{
          display: 'flex',
          flexDirection: 'column',
          alignItems: 'center',
          justifyContent: 'center',
          height: '100vh',
          padding: 20,
          background: 'var(--bg-primary)',
          color: 'var(--text-primary)',
          fontFamily: 'system-ui, -apple-system, sans-serif',
          textAlign: 'center',
        }}
      >
        <h2 style={{ color: 'var(--accent-error)', marginBottom: 12 }}>{getLocalizedText('heading')}</h2>
        <p style={{ color: 'var(--text-secondary)', maxWidth: '80%', marginBottom: 20 }}>
          {this.state.error?.message || FALLBACK_MESSAGE}
        </p>
        <button
          type="button"
          onClick={this.onReload}
          style={{
            background: 'var(--accent-primary)',
            color: '#fff',
            border: 'none',
            borderRadius: 8,
            padding: '10px 20px',
            fontWeight: 500,
            cursor: 'pointer',
          }}
        >
          {getLocalizedText('reload')}
        </button>
      </div>
    );
  }
}
