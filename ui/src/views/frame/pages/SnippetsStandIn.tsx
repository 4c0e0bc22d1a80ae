import type { SnippetsPageProps } from '../pageProps';

// Stands in for the snippet list and editor: shows the editor state the frame hands over, so
// that the ways into the editor (new snippet, drafts, suggestions, opened files) can be seen.

function draftText(snippet: Record<string, unknown>): string {
  for (const field of ['snippet', 'name', 'file_path']) {
    const value = snippet[field];
    if (typeof value === 'string' && value !== '') return value;
  }
  return '';
}

export default function SnippetsStandIn({ showForm, editingSnippet, onCloseForm }: SnippetsPageProps) {
  return (
    <div className="view-placeholder" data-page="snippets">
      <h1 className="view-placeholder-title">Snippets</h1>
      {showForm ? (
        <section className="stand-in-editor" aria-label="Snippet editor">
          <p className="stand-in-editor-state">Snippet editor open</p>
          {editingSnippet ? (
            <pre className="stand-in-editor-draft">{draftText(editingSnippet)}</pre>
          ) : (
            <p className="stand-in-editor-draft">New snippet</p>
          )}
          <button type="button" className="btn btn-secondary" onClick={onCloseForm}>
            Close editor
          </button>
        </section>
      ) : (
        <p className="view-placeholder-note">This page is not built yet.</p>
      )}
    </div>
  );
}
