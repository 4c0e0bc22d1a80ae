import { useEffect, useState } from 'react';
import { invoke, mediaUrl } from '../../../bridge';
import { activityErrorText } from '../../../utils/activityErrors';
import type { PendingScreenshot } from './trackerTypes';
import type { Loaded } from './useTrackerData';

// One waiting screenshot: its preview is made on demand, or the reason it could not be.
function ScreenshotTile({ shot }: { shot: PendingScreenshot }) {
  const [thumbnail, setThumbnail] = useState<Loaded<string>>({ kind: 'loading' });
  useEffect(() => {
    let current = true;
    invoke<string>('get_screenshot_thumbnail', { hash: shot.hash }).then(
      (path) => current && setThumbnail({ kind: 'loaded', value: path }),
      (error) => current && setThumbnail({ kind: 'error', message: activityErrorText(error) }),
    );
    return () => {
      current = false;
    };
  }, [shot.hash]);
  const taken = new Date(shot.timestamp);
  return (
    <li className="activity-shot" data-hash={shot.hash}>
      {thumbnail.kind === 'loaded' && <img className="activity-shot-image" src={mediaUrl(thumbnail.value)} alt="Screenshot preview" />}
      {thumbnail.kind === 'loading' && <div className="activity-shot-image activity-shot-placeholder" />}
      {thumbnail.kind === 'error' && <div className="activity-shot-image activity-shot-failed">{thumbnail.message}</div>}
      <span className="activity-shot-time">{Number.isNaN(taken.getTime()) ? shot.timestamp : taken.toLocaleTimeString()}</span>
    </li>
  );
}

// The screenshots that wait for analysis.
export function PendingScreenshots({ screenshots }: { screenshots: Loaded<PendingScreenshot[]> }) {
  return (
    <div className="activity-card activity-shots">
      <h3 className="activity-card-title">Pending screenshots</h3>
      {screenshots.kind === 'loading' && <p className="activity-muted">Loading…</p>}
      {screenshots.kind === 'error' && <p className="activity-error">{screenshots.message}</p>}
      {screenshots.kind === 'loaded' && screenshots.value.length === 0 && (
        <p className="activity-empty">No screenshots are waiting for analysis.</p>
      )}
      {screenshots.kind === 'loaded' && screenshots.value.length > 0 && (
        <ul className="activity-shot-grid">
          {screenshots.value.map((shot) => (
            <ScreenshotTile key={shot.hash} shot={shot} />
          ))}
        </ul>
      )}
    </div>
  );
}
