import { beforeEach, describe, expect, it, vi } from 'vitest';
import { createTranslator } from '../i18n/translator';

vi.mock('../bridge', () => ({
  checkForUpdate: vi.fn(),
  downloadAndInstallUpdate: vi.fn(),
  relaunch: vi.fn(),
  invoke: vi.fn(),
  dialog: { confirm: vi.fn() },
}));
const bridge = await import('../bridge');
const { checkForUpdatesManually } = await import('./updates');

const t = createTranslator('en');

describe('checkForUpdatesManually', () => {
  beforeEach(() => vi.clearAllMocks());

  it('reports an installed version that is the latest', async () => {
    vi.mocked(bridge.checkForUpdate).mockResolvedValue(null);
    const showToast = vi.fn();
    expect(await checkForUpdatesManually(t, showToast)).toBe('up-to-date');
    expect(showToast).toHaveBeenCalledWith('✅ You are already on the latest version', 'success');
  });

  it('asks with the new version and stops on Cancel', async () => {
    vi.mocked(bridge.checkForUpdate).mockResolvedValue({ version: '0.7.0' });
    vi.mocked(bridge.dialog.confirm).mockResolvedValue(false);
    expect(await checkForUpdatesManually(t, vi.fn())).toBe('cancelled');
    expect(bridge.dialog.confirm).toHaveBeenCalledWith('New version 0.7.0 is available. Install and restart?');
    expect(bridge.downloadAndInstallUpdate).not.toHaveBeenCalled();
  });

  it('prepares, installs and restarts on OK, even when preparing fails', async () => {
    vi.mocked(bridge.checkForUpdate).mockResolvedValue({ version: '0.7.0' });
    vi.mocked(bridge.dialog.confirm).mockResolvedValue(true);
    vi.mocked(bridge.invoke).mockRejectedValue('no');
    vi.spyOn(console, 'error').mockImplementation(() => {});
    expect(await checkForUpdatesManually(t, vi.fn())).toBe('installed');
    expect(bridge.invoke).toHaveBeenCalledWith('prepare_update');
    expect(bridge.relaunch).toHaveBeenCalled();
  });

  it('shows a failed check in an error toast', async () => {
    vi.mocked(bridge.checkForUpdate).mockRejectedValue('offline');
    const showToast = vi.fn();
    expect(await checkForUpdatesManually(t, showToast)).toBe('error');
    expect(showToast).toHaveBeenCalledWith('Update Check Failed: offline', 'error');
  });
});
