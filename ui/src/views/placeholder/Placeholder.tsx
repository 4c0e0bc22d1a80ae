import type { ComponentType } from 'react';

interface NotBuiltNoticeProps {
  title: string;
  note: string;
  // The attribute that names what stands here (data-view for a window's view, data-page for a
  // main page), so that tests and styles can find it.
  marker: { 'data-view': string } | { 'data-page': string };
}

export function NotBuiltNotice({ title, note, marker }: NotBuiltNoticeProps) {
  return (
    <div className="view-placeholder" {...marker}>
      <h1 className="view-placeholder-title">{title}</h1>
      <p className="view-placeholder-note">{note}</p>
    </div>
  );
}

// Stands in for a view whose page is not built yet, and says so.
export function placeholderView(title: string, viewName: string): ComponentType<object> {
  function PlaceholderView() {
    return <NotBuiltNotice title={title} note="This view is not built yet." marker={{ 'data-view': viewName }} />;
  }
  PlaceholderView.displayName = viewName;
  return PlaceholderView;
}
