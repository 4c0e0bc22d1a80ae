import type { FunctionComponent } from 'react';

// A main page whose feature is not built yet says so, in the frame's content area.
export function standInPage(title: string, pageId: string): FunctionComponent<object> {
  function StandInPage() {
    return (
      <div className="view-placeholder" data-page={pageId}>
        <h1 className="view-placeholder-title">{title}</h1>
        <p className="view-placeholder-note">This page is not built yet.</p>
      </div>
    );
  }
  StandInPage.displayName = `StandIn(${pageId})`;
  return StandInPage;
}
