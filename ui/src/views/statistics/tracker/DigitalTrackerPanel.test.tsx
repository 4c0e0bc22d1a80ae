import { act, fireEvent, render, screen } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import type { ActivityRuntimeStatus } from './trackerTypes';

const { showToast } = vi.hoisted(() => ({ showToast: vi.fn() }));
vi.mock('../../../bridge', () => import('../../../test/bridgeDouble'));
vi.mock('../../../services/toast', () => ({ useToast: () => ({ showToast }) }));
const bridge = await import('../../../test/bridgeDouble');
const { DigitalTrackerPanel } = await import('./DigitalTrackerPanel');

const RUNNING: ActivityRuntimeStatus = { userEnabled: true, captureRunning: true, queueProcessorRunning: true, inferenceRunning: true, disabledReason: null };
const OFF: ActivityRuntimeStatus = { userEnabled: false, captureRunning: false, queueProcessorRunning: false, inferenceRunning: false, disabledReason: 'disabled_by_user' };

beforeEach(() => {
  bridge.resetBridgeDouble();
  bridge.answer('get_pinned_contexts', () => []);
  bridge.answer('get_activity_notification_rules', () => []);
  bridge.answer('get_pending_screenshots', () => []);
});

describe('tracker switch', () => {
  // The day's figures of a large activity database take a while; the switch does not wait for them.
  it('shows the state a switch set at once, before the day is read again', async () => {
    let status = RUNNING;
    bridge.answer('get_activity_runtime_status', () => status);
    let dayReads = 0;
    bridge.answer('get_activity_page_data', () => (++dayReads === 1 ? { dashboard: { topContexts: [], inputDensityTimeline: [], contextSwitchCount: 0 }, journal: null, evidence: [] } : new Promise(() => {})));
    bridge.answer('disable_activity_runtime', () => {
      status = OFF;
      return OFF;
    });
    render(<DigitalTrackerPanel lang="en" />);
    await screen.findByText('Tracking is on');
    await act(async () => {
      fireEvent.click(screen.getByRole('button', { name: 'Disable tracking' }));
    });
    expect(screen.getByText('Tracking is off')).toBeTruthy();
    expect(screen.queryByRole('button', { name: 'Disable tracking' })).toBeNull();
    expect(bridge.callsOf('disable_activity_runtime')).toHaveLength(1);
  });
});

describe('tracker panel before tracking was turned on', () => {
  it('lists nothing and shows no code where the activity database does not exist yet', async () => {
    bridge.answer('get_activity_runtime_status', () => ({ ...OFF, disabledReason: 'not_enabled' }));
    bridge.answer('get_activity_page_data', () => ({ dashboard: { topContexts: [], inputDensityTimeline: [], contextSwitchCount: 0 }, journal: null, evidence: [] }));
    for (const command of ['get_pinned_contexts', 'get_activity_notification_rules', 'get_pending_screenshots']) {
      bridge.answer(command, () => Promise.reject('ACTIVITY_KEY_MISSING'));
    }
    bridge.answer('enable_activity_runtime', () => Promise.reject('ACTIVITY_DATA_DIR_CREATE_FAILED'));
    render(<DigitalTrackerPanel lang="en" />);
    await screen.findByText('Tracking is off');
    expect(document.querySelector('.activity-error')).toBeNull();
    for (const empty of ['Nothing pinned yet.', 'No rules yet.', 'No screenshots are waiting for analysis.']) {
      expect(screen.getByText(empty)).toBeTruthy();
    }
    fireEvent.click(screen.getByRole('checkbox'));
    await act(async () => {
      fireEvent.click(screen.getByRole('button', { name: 'Enable tracking' }));
    });
    expect(showToast).toHaveBeenCalledWith(
      'The folder for the activity history could not be created. Check that the data folder can be written.',
      'error',
    );
    expect(document.body.textContent).not.toMatch(/[A-Z]+_[A-Z_]+/);
  });
});

describe('tracker panel codes', () => {
  it('words a failed list read and a thumbnail that cannot be made, and lists nothing as empty then', async () => {
    bridge.answer('get_activity_runtime_status', () => RUNNING);
    bridge.answer('get_activity_page_data', () => ({ dashboard: { topContexts: [], inputDensityTimeline: [], contextSwitchCount: 0 }, journal: null, evidence: [] }));
    bridge.answer('get_pinned_contexts', () => Promise.reject('ACTIVITY_DB_DECRYPTION_FAILED'));
    bridge.answer('get_pending_screenshots', () => [{ hash: 'ab12', timestamp: '2026-12-18T03:00:00Z' }]);
    bridge.answer('get_screenshot_thumbnail', () => Promise.reject('ACTIVITY_DATA_DIR_MISSING'));
    render(<DigitalTrackerPanel lang="en" />);
    await screen.findByText('Tracking is on');
    await act(async () => {});
    expect(document.querySelector('.activity-pins .activity-error')?.textContent).toContain(
      "could not be opened with this computer's key",
    );
    expect(screen.queryByText('Nothing pinned yet.')).toBeNull();
    expect(document.querySelector('.activity-shot-failed')?.textContent).toBe(
      'Nothing has been recorded yet. Turn activity tracking on in Statistics → Digital Tracker.',
    );
    expect(document.body.textContent).not.toMatch(/[A-Z]+_[A-Z_]+/);
  });
});
