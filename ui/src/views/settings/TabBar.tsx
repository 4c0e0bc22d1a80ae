import type { ReactNode } from 'react';
import type { Translator } from '../../i18n';
import { playSound } from '../../services/sound';
import { KeyboardIcon, LaptopIcon, LayersIcon, PulseIcon, RobotIcon, SpeakerIcon, SyncIcon, type IconProps } from './icons';
import type { TabId } from './types';

interface TabEntry {
  id: TabId;
  labelKey: string;
  Icon: (props: IconProps) => ReactNode;
}

export const TABS: readonly TabEntry[] = [
  { id: 'all', labelKey: 'all', Icon: LayersIcon },
  { id: 'general', labelKey: 'tabGeneral', Icon: LaptopIcon },
  { id: 'shortcuts', labelKey: 'tabShortcuts', Icon: KeyboardIcon },
  { id: 'ai', labelKey: 'tabAi', Icon: RobotIcon },
  { id: 'audio', labelKey: 'tabAudio', Icon: SpeakerIcon },
  { id: 'sync', labelKey: 'tabSync', Icon: SyncIcon },
  { id: 'system', labelKey: 'tabSystem', Icon: PulseIcon },
];

// One pill per tab; the row scrolls sideways when it does not fit.
export function TabBar({ t, active, onSelect }: { t: Translator; active: TabId; onSelect: (tab: TabId) => void }) {
  return (
    <div className="settings-tabs" role="tablist">
      {TABS.map(({ id, labelKey, Icon }) => (
        <button
          key={id}
          type="button"
          role="tab"
          aria-selected={id === active}
          data-tab={id}
          className={id === active ? 'btn btn-primary settings-tab' : 'btn btn-secondary settings-tab'}
          onClick={() => {
            playSound('click_001.ogg');
            onSelect(id);
          }}
        >
          <Icon size={14} />
          {t(labelKey)}
        </button>
      ))}
    </div>
  );
}
