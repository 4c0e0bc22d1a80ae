import { describe, expect, it, vi } from 'vitest';

vi.mock('./reload', () => ({ reloadWithFreshModules: vi.fn() }));
const { reloadWithFreshModules } = await import('./reload');
const { PRELOAD_ERROR_EVENT, RELOAD_FLAG_KEY, registerModuleLoadRecovery } = await import('./moduleRecovery');

describe('module load recovery', () => {
  it('reloads once per window and never cancels the event', () => {
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    registerModuleLoadRecovery();
    registerModuleLoadRecovery();
    const first = new Event(PRELOAD_ERROR_EVENT, { cancelable: true });
    window.dispatchEvent(first);
    expect(reloadWithFreshModules).toHaveBeenCalledTimes(1);
    expect(window.sessionStorage.getItem(RELOAD_FLAG_KEY)).toBe('true');
    expect(first.defaultPrevented).toBe(false);
    window.dispatchEvent(new Event(PRELOAD_ERROR_EVENT, { cancelable: true }));
    expect(reloadWithFreshModules).toHaveBeenCalledTimes(1);
  });
});
