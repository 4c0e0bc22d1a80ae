import { Suspense, type ComponentType } from 'react';
import { ToastProvider } from '../services/toast';
import { ErrorBoundary } from './ErrorBoundary';

// What wraps every view, outermost first. The loading boundary shows nothing, so a window stays
// empty (transparent for overlays) while anything below it still loads.
export function Shell({ View, viewProps = {} }: { View: ComponentType<object>; viewProps?: object }) {
  return (
    <ErrorBoundary>
      <ToastProvider>
        <Suspense fallback={null}>
          <View {...viewProps} />
        </Suspense>
      </ToastProvider>
    </ErrorBoundary>
  );
}
