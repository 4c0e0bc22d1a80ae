import { act, fireEvent, render, screen } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';

const { showToast } = vi.hoisted(() => ({ showToast: vi.fn() }));
vi.mock('../../../bridge', () => import('../../../test/bridgeDouble'));
vi.mock('../../../services/toast', () => ({ useToast: () => ({ showToast }) }));
const bridge = await import('../../../test/bridgeDouble');
const { DigitalTrackerPanel } = await import('./DigitalTrackerPanel');

const RUNNING = { userEnabled: true, captureRunning: true, queueProcessorRunning: true, inferenceRunning: true, disabledReason: null };
const OFF = { userEnabled: false, captureRunning: false, queueProcessorRunning: false, inferenceRunning: false, disabledReason: 'disabled_by_user' };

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
