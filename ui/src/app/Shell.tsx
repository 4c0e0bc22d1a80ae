import { Suspense } from 'react';
import { ToastProvider } from '../services/toast';
import { ErrorBoundary } from './ErrorBoundary';
import type { ViewId } from './routes';
import { VIEW_COMPONENTS, VIEW_PROPS } from './viewModules';

// What wraps every view, outermost first. The loading placeholder is nothing: the window stays
// empty (transparent for overlays) until the view's module has arrived.
export function Shell({ view }: { view: ViewId }) {
  const View = VIEW_COMPONENTS[view];
  return (
    <ErrorBoundary>
      <ToastProvider>
        <Suspense fallback={null}>
          <View {...(VIEW_PROPS[view] ?? {})} />
        </Suspense>
      </ToastProvider>
    </ErrorBoundary>
  );
}
