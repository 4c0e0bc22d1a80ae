import { invoke } from '../../../bridge';
import type { Language } from '../../../i18n';
import { useToast } from '../../../services/toast';
import { reportError } from '../../../utils/apiError';
import { Selector } from '../controls/Selector';
import { SettingsRow } from '../controls/SettingsRow';
import type { SectionProps } from '../types';

const HINTS: Readonly<Record<Language, string>> = {
  en: 'Application display and interface language',
  id: 'Bahasa tampilan antarmuka Tavrelo',
};

// A pick changes this page and the main window at once; the stored preference follows.
export default function InterfaceLanguageSection({ t, language, update, onLanguageChange }: SectionProps) {
  const { showToast } = useToast();
  const pick = (value: string) => {
    const next: Language = value === 'id' ? 'id' : 'en';
    update({ language: next });
    onLanguageChange(next);
    invoke('set_preference', { key: 'language', value: next }).catch((error: unknown) =>
      reportError(error, showToast, 'Save language'),
    );
  };
  return (
    <SettingsRow label={t('interfaceLanguage')} hint={HINTS[language]}>
      <Selector
        value={language}
        options={[
          { value: 'en', label: t('english') },
          { value: 'id', label: t('indonesian') },
        ]}
        onChange={pick}
        ariaLabel={t('interfaceLanguage')}
        testId="interface-language"
      />
    </SettingsRow>
  );
}
