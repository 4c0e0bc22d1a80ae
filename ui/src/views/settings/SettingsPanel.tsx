import { Activity, memo, useCallback, useDeferredValue, useMemo, useState } from 'react';
import { createTranslator } from '../../i18n';
import { playSound } from '../../services/sound';
import { useToast } from '../../services/toast';
import { reportError } from '../../utils/apiError';
import type { SettingsPageProps } from '../frame/pageProps';
import { SettingsSection } from './controls/SettingsSection';
import { BODY_ORDER, useDeferredGroupsFlag, visibleGroups } from './groupRules';
import { runSaveBatch } from './saveBatch';
import { SECTIONS } from './sectionTable';
import { SettingsHeader } from './SettingsHeader';
import { TabBar } from './TabBar';
import type { GroupId, SectionProps, TabId } from './types';
import { useModelList } from './useModelList';
import { useSettingsValues } from './useSettingsValues';
import '../../styles/settings.css';
import { SettingsSearchContext, searchQuery } from './controls/settingsSearch';

// A group's sections, re-rendered only when what they are given changes (not on each keystroke
// of the search field).
const SettingsGroup = memo(function SettingsGroup({ group, props }: { group: GroupId; props: SectionProps }) {
  return (
    <div className="settings-group" data-group={group}>
      {SECTIONS.filter((section) => section.group === group).map(({ id, mark, headingKey, Component }) => (
        <SettingsSection key={id} id={id} mark={mark} title={props.t(headingKey)}>
          <Component {...props} />
        </SettingsSection>
      ))}
    </div>
  );
});

// The settings page: every subsystem's sections under seven tabs, one search, one Save.
export default function SettingsPanel({ ollamaOnline, onLanguageChange }: SettingsPageProps) {
  const { showToast } = useToast();
  const { values, latest, known, update, reload } = useSettingsValues();
  const [models, setModels] = useModelList();
  const [activeTab, setActiveTab] = useState<TabId>('all');
  const [searchText, setSearchText] = useState('');
  const [saving, setSaving] = useState(false);
  const deferredSearch = useDeferredValue(searchText);
  const deferredReady = useDeferredGroupsFlag();

  const language = values.language;
  const t = useMemo(() => createTranslator(language), [language]);
  const sectionProps = useMemo<SectionProps>(
    () => ({ t, language, values, update, ollamaOnline, models, reload, onLanguageChange }),
    [t, language, values, update, ollamaOnline, models, reload, onLanguageChange],
  );

  // A group not shown keeps its rendered sections, hidden and with their effects stopped, so a
  // tab switch or a search only reveals them.
  const shown = new Set(visibleGroups(deferredSearch, activeTab, deferredReady));

  const save = useCallback(async () => {
    setSaving(true);
    try {
      await runSaveBatch(SECTIONS, known(), { values: latest(), setModels });
      playSound('confirmation_001.ogg');
      showToast(t('toastSettingsSaved'));
    } catch (error) {
      reportError(error, showToast, 'Failed to save settings');
    } finally {
      setSaving(false);
    }
  }, [known, latest, setModels, showToast, t]);

  return (
    <div className="settings-page" data-page="settings">
      <SettingsHeader t={t} searchText={searchText} onSearch={setSearchText} onSave={() => void save()} saving={saving} />
      <TabBar t={t} active={activeTab} onSelect={setActiveTab} />
      <div className="settings-body">
        <SettingsSearchContext.Provider value={searchQuery(deferredSearch)}>
          {BODY_ORDER.map((group) => (
            <Activity key={group} mode={shown.has(group) ? 'visible' : 'hidden'}>
              <SettingsGroup group={group} props={sectionProps} />
            </Activity>
          ))}
        </SettingsSearchContext.Provider>
      </div>
    </div>
  );
}
