import { openUrl } from '../../bridge';
import type { Translator } from '../../i18n';
import { playSound } from '../../services/sound';
import { LineIcon } from './lineIcons';
import type { ReferenceGroup, ReferenceLink } from './referenceLinks';

// Hands the address to the default browser; a failure goes to the console only.
function openReference(url: string): void {
  playSound('click_001.ogg');
  openUrl(url).catch((error: unknown) => console.error('ReferencesPage: failed to open URL', url, error));
}

function ReferenceLinkRow({ link, t }: { link: ReferenceLink; t: Translator }) {
  const label = t(link.labelKey);
  return (
    <button
      type="button"
      className="ref-link-item"
      title={link.url}
      aria-label={`${label} — ${t('refOpenInBrowser')}`}
      onClick={() => openReference(link.url)}
    >
      <LineIcon name={link.icon} size={18} className="ref-link-icon" />
      <span className="ref-link-text">
        <span className="ref-link-title">
          <span className="ref-link-label">{label}</span>
          {link.badge !== undefined && <span className="ref-link-badge">{link.badge}</span>}
        </span>
        <span className="ref-link-url">{t(link.descriptionKey)}</span>
      </span>
      <LineIcon name="externalLink" size={14} className="ref-link-external" />
    </button>
  );
}

export function ReferenceCard({ group, t }: { group: ReferenceGroup; t: Translator }) {
  return (
    <section className="ref-card" data-group={group.titleKey}>
      <h2 className="ref-card-title">
        <LineIcon name={group.icon} size={14} />
        {t(group.titleKey)}
      </h2>
      <div className="ref-card-links">
        {group.links.map((link) => (
          <ReferenceLinkRow key={link.labelKey} link={link} t={t} />
        ))}
      </div>
    </section>
  );
}
