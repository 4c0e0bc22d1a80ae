import { useMemo, useState } from 'react';
import { invoke } from '../../../bridge';
import { Button } from '../../../components/Button';
import { createTranslator, type Language } from '../../../i18n';
import { activityErrorText } from '../../../utils/activityErrors';
import { useToast } from '../../../services/toast';
import { ClearHistory } from './ClearHistory';
import { DensityMatrix } from './DensityMatrix';
import { PendingScreenshots } from './PendingScreenshots';
import { NotificationRules, PinnedContexts } from './RulesAndPins';
import { TopContextsList } from './TopContextsList';
import { TrackerSwitch } from './TrackerSwitch';
import { deepWorkMinutes, isoDate, shiftIsoDate } from './trackerFigures';
import type { TopContext } from './trackerTypes';
import { useTrackerData } from './useTrackerData';

// The activity tracker's detail of one day: the switch, the day's contexts and input density, the
// screenshots waiting for analysis, pins, rules and the history wipe.
export function DigitalTrackerPanel({ lang }: { lang: Language }) {
  const t = useMemo(() => createTranslator(lang), [lang]);
  const { showToast } = useToast();
  const today = isoDate(new Date());
  const [day, setDay] = useState(today);
  const { data, reload, showStatus } = useTrackerData(day);

  const run = (command: string, args?: Record<string, unknown>, done?: string) => {
    invoke(command, args).then(
      () => {
        if (done) showToast(done, 'success');
        reload();
      },
      (error) => showToast(activityErrorText(error), 'error'),
    );
  };
  const context = (item: TopContext) => ({ kind: item.kind, label: item.label });
  const page = data.page.kind === 'loaded' ? data.page.value : null;
  const pins = data.pins.kind === 'loaded' ? data.pins.value : [];
  const top = page?.dashboard.topContexts ?? [];

  return (
    <div className="activity-panel" data-view="DigitalTrackerPanel" lang={lang}>
      <div className="activity-toolbar">
        <Button size="sm" variant="ghost" aria-label="Previous day" onClick={() => setDay(shiftIsoDate(day, -1))}>
          ‹
        </Button>
        <input
          className="activity-day-input"
          type="date"
          aria-label="Day"
          value={day}
          max={today}
          onChange={(event) => event.target.value && setDay(event.target.value)}
        />
        <Button size="sm" variant="ghost" aria-label="Next day" disabled={day >= today} onClick={() => setDay(shiftIsoDate(day, 1))}>
          ›
        </Button>
        {day !== today && (
          <Button size="sm" variant="secondary" onClick={() => setDay(today)}>
            Today
          </Button>
        )}
      </div>

      <TrackerSwitch
        status={data.status}
        onChanged={(status) => {
          showStatus(status);
          reload();
        }}
        onError={(message) => showToast(message, 'error')} />

      {data.page.kind === 'error' && <p className="activity-error activity-page-error">{data.page.message}</p>}
      {page && (
        <>
          <div className="activity-summary">
            <div className="activity-figure">
              <span className="activity-figure-label">{t('topContext')}</span>
              <span className="activity-figure-value" data-figure="top-context">
                {top[0]?.label ?? '—'}
              </span>
            </div>
            <div className="activity-figure">
              <span className="activity-figure-label">{t('contextSwitches')}</span>
              <span className="activity-figure-value" data-figure="context-switches">
                {page.dashboard.contextSwitchCount}
              </span>
            </div>
            <div className="activity-figure">
              <span className="activity-figure-label">Deep work</span>
              <span className="activity-figure-value" data-figure="deep-work">
                {deepWorkMinutes(page.dashboard.inputDensityTimeline)} min
              </span>
            </div>
          </div>
          <div className="activity-columns">
            <TopContextsList
              title={t('topContext')}
              contexts={top}
              pins={pins}
              onPin={(item) => run('pin_activity_context', context(item), `Pinned ${item.label}`)}
              onHide={(item) => run('hide_and_delete_activity_context', context(item), `${item.label} is hidden and its records deleted`)}
            />
            <DensityMatrix title={t('activityDensityMatrix')} points={page.dashboard.inputDensityTimeline} />
          </div>
        </>
      )}

      <PendingScreenshots screenshots={data.screenshots} />

      <div className="activity-columns">
        <PinnedContexts pins={data.pins} onUnpin={(pin) => run('unpin_activity_context', { kind: pin.kind, label: pin.label })} />
        <NotificationRules
          rules={data.rules}
          onAdd={(ruleType, threshold) => run('set_activity_notification_rule', { ruleType, threshold, enabled: true }, 'Rule added')}
          onDelete={(rule) => run('delete_activity_notification_rule', { id: rule.id })}
        />
      </div>

      <ClearHistory onClear={() => run('clear_all_activity_history', undefined, 'Activity history cleared')} />
    </div>
  );
}
