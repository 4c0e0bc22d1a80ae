import type { FunctionComponent } from 'react';
import { NotBuiltNotice } from '../../placeholder/Placeholder';

// A main page whose feature is not built yet says so, in the frame's content area.
export function standInPage(title: string, pageId: string): FunctionComponent<object> {
  function StandInPage() {
    return <NotBuiltNotice title={title} note="This page is not built yet." marker={{ 'data-page': pageId }} />;
  }
  StandInPage.displayName = `StandIn(${pageId})`;
  return StandInPage;
}
