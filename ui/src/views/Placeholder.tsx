import type { ComponentType } from 'react';

// Stands in for a view whose page is not built yet, and says so.
export function placeholderView(title: string, viewName: string): ComponentType<object> {
  function PlaceholderView() {
    return (
      <div className="view-placeholder" data-view={viewName}>
        <h1 className="view-placeholder-title">{title}</h1>
        <p className="view-placeholder-note">This view is not built yet.</p>
      </div>
    );
  }
  PlaceholderView.displayName = viewName;
  return PlaceholderView;
}
