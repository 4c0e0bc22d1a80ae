import type { Language } from '../../../i18n';

// Holds the place of the activity page's day panel, which comes with the activity tracker.
export function DigitalTrackerPanel({ lang }: { lang: Language }) {
  return (
    <div className="view-placeholder stats-tracker-placeholder" data-view="DigitalTrackerPanel" lang={lang}>
      <p className="view-placeholder-note">The activity tracker's day detail is not built yet.</p>
    </div>
  );
}
