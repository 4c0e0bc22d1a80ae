import { useEffect, useState } from 'react';
import { getVersion } from '../../bridge';
import { SettingsRow } from './controls/SettingsRow';
import type { SectionProps } from './types';

export const FALLBACK_VERSION = 'v0.6.0';
export const AUTHOR = 'Tavrelo Team';

// "..." until the framework reports the version.
function useAppVersion(): string {
  const [version, setVersion] = useState('...');
  useEffect(() => {
    let live = true;
    getVersion().then(
      (reported) => live && setVersion(`v${reported}`),
      () => live && setVersion(FALLBACK_VERSION),
    );
    return () => {
      live = false;
    };
  }, []);
  return version;
}

export default function AboutSection({ t }: SectionProps) {
  const version = useAppVersion();
  const rows: [string, string][] = [
    ['application', t('tavreloDesc')],
    ['version', version],
    ['author', AUTHOR],
    ['license', 'EULA in LICENSE'],
  ];
  return (
    <>
      {rows.map(([labelKey, value]) => (
        <SettingsRow key={labelKey} label={t(labelKey)}>
          <span className="settings-about-value" data-about={labelKey}>
            {value}
          </span>
        </SettingsRow>
      ))}
    </>
  );
}
