// Style sheets from remote hosts (the web-font service) are loaded for "print" so that they do
// not hold back the first paint: a render-blocking sheet keeps the window blank until the host
// answers, or until name lookup gives up on a machine without a network. Once such a sheet has
// arrived it is switched to the media its element names in this attribute.
export const DEFERRED_MEDIA_ATTRIBUTE = 'data-tavrelo-media';

export function applyDeferredStyleSheets(doc: Document = document): void {
  for (const link of doc.querySelectorAll<HTMLLinkElement>(`link[rel="stylesheet"][${DEFERRED_MEDIA_ATTRIBUTE}]`)) {
    const media = link.getAttribute(DEFERRED_MEDIA_ATTRIBUTE) ?? 'all';
    const apply = () => {
      link.media = media;
    };
    // A sheet that arrived before this module ran has its style sheet object already.
    if (link.sheet) apply();
    else link.addEventListener('load', apply, { once: true });
  }
}
