import { useCallback, useEffect, useRef, useState } from 'react';
import { invoke } from '../../bridge';
import type { Translator } from '../../i18n';
import { playSound } from '../../services/sound';
import { useProgramEvent } from '../../services/useProgramEvent';
import { ExportPanel } from './ExportPanel';
import {
  DEFAULT_GENERATOR,
  LENGTH_PREFERENCE,
  REQUIRE_PIN_PREFERENCE,
  storedLength,
  storedSwitch,
  SWITCH_PREFERENCES,
  type GeneratorOptions,
} from './generatorOptions';
import { GeneratorPanel } from './GeneratorPanel';
import { PinPanel } from './PinPanel';
import { TimePanel } from './TimePanel';
import type { VaultLockState } from './vaultTypes';

const preference = (key: string) => invoke<string | null>('get_preference', { key }).catch(() => null);

// A failed read counts as a PIN with the vault locked.
export async function readLockState(): Promise<VaultLockState> {
  try {
    const hasPin = await invoke<boolean>('vault_has_pin');
    return { has_pin: hasPin, is_unlocked: hasPin ? await invoke<boolean>('vault_is_unlocked') : false };
  } catch (error) {
    console.error('Failed to check Vault lock status:', error);
    return { has_pin: true, is_unlocked: false };
  }
}

export function SettingsTab({ t }: { t: Translator }) {
  const [lock, setLock] = useState<VaultLockState>({ has_pin: false, is_unlocked: false });
  const [currentPin, setCurrentPin] = useState('');
  const [options, setOptions] = useState<GeneratorOptions>(DEFAULT_GENERATOR);
  const [requirePin, setRequirePin] = useState(true);

  // A lock event newer than a lock read wins over the read's answer.
  const lockEvents = useRef(0);
  const reloadLock = useCallback(async () => {
    const eventsBefore = lockEvents.current;
    const state = await readLockState();
    if (lockEvents.current === eventsBefore) setLock(state);
  }, []);

  useEffect(() => {
    void reloadLock();
    const switches = Object.entries(SWITCH_PREFERENCES);
    void Promise.all([LENGTH_PREFERENCE, ...switches.map(([, key]) => key), REQUIRE_PIN_PREFERENCE].map(preference)).then(
      ([length, ...rest]) => {
        const requireValue = rest.pop();
        setOptions((current) => {
          const next = { ...current, length: storedLength(length, current.length) };
          switches.forEach(([name], index) => {
            const key = name as keyof typeof SWITCH_PREFERENCES;
            next[key] = storedSwitch(rest[index], current[key]);
          });
          return next;
        });
        setRequirePin((current) => storedSwitch(requireValue, current));
      },
    );
  }, [reloadLock]);

  useProgramEvent('vault-lock-state-changed', (payload) => {
    const state = payload as VaultLockState;
    lockEvents.current += 1;
    setLock({ has_pin: state.has_pin, is_unlocked: state.is_unlocked });
    if (!state.is_unlocked) setCurrentPin('');
  });

  const changeRequirePin = (on: boolean) => {
    setRequirePin(on);
    invoke('set_preference', { key: REQUIRE_PIN_PREFERENCE, value: String(on) }).catch(() => {});
    playSound('click_001.ogg');
  };

  return (
    <section className="mfa-settings">
      <div className="mfa-settings-column">
        <PinPanel
          lock={lock}
          currentPin={currentPin}
          setCurrentPin={setCurrentPin}
          requirePin={requirePin}
          onRequirePin={changeRequirePin}
          reloadLock={reloadLock}
        />
        <GeneratorPanel options={options} setOptions={setOptions} />
      </div>
      <div className="mfa-settings-column">
        <TimePanel t={t} />
        <ExportPanel hasPin={lock.has_pin} />
      </div>
    </section>
  );
}
