import { Suspense, useEffect, type ComponentType } from 'react';
import { ToastProvider } from '../services/toast';
import { ErrorBoundary } from './ErrorBoundary';
import { reportWindowDrawing } from './windowDrawing';

// What wraps every view, outermost first. The loading boundary shows nothing, so a window stays
// empty (transparent for overlays) while anything below it still loads. Its window is shown
// once this first frame is painted.
export function Shell({ View, viewProps = {} }: { View: ComponentType<object>; viewProps?: object }) {
  useEffect(reportWindowDrawing, []);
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
