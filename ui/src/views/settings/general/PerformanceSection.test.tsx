import { act, fireEvent, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { renderSection, toastText } from '../test/renderSection';

vi.mock('../../../bridge', () => import('../../../test/bridgeDouble'));
vi.mock('../../../services/sound', () => ({ playSound: vi.fn() }));
const bridge = await import('../../../test/bridgeDouble');
const sound = await import('../../../services/sound');
const { default: PerformanceSection } = await import('./PerformanceSection');

const RAM = { percentage: 63.2, total_gb: 16, used_gb: 10.1, is_throttled: false };
const advance = (ms: number) => act(() => vi.advanceTimersByTimeAsync(ms));
const settle = () => advance(0);
const hintOf = (label: string) =>
  screen.getByText(label).closest('.settings-row')!.querySelector('.settings-row-hint')!.textContent;
const MEMORY_LABEL = '🖥️ System Memory & Task Manager';
const TRIM_LABEL = '🧹 Clean App Working Set Memory';
const FALLBACK = 'View live memory telemetry and inspect background processes in Windows Task Manager';
const logged = () => bridge.callsOf('client_log');
const logLine = (scope: string, message: string) => ({ level: 'ERROR', scope, message });

beforeEach(() => {
  vi.useFakeTimers();
  bridge.resetBridgeDouble();
  bridge.answer('speech_get_system_ram_status', () => RAM);
  bridge.answer('client_log', () => null);
  vi.spyOn(console, 'error').mockImplementation(() => undefined);
});
afterEach(() => {
  vi.useRealTimers();
});

describe('launch at sign-in', () => {
  it('shows the new state at once and toasts each way once the program agrees', async () => {
    bridge.answer('enable_auto_startup', () => null);
    bridge.answer('disable_auto_startup', () => null);
    const section = renderSection(PerformanceSection, { values: { auto_startup: false } });
    const button = screen.getByTestId('launch-on-startup');
    expect(button.textContent).toBe('⚪ Disabled');

    fireEvent.click(button);
    expect(button.textContent).toBe('✅ Enabled');
    expect(sound.playSound).toHaveBeenCalledWith('click_001.ogg');
    await settle();
    expect(toastText()).toBe('Auto-startup enabled');

    fireEvent.click(button);
    await settle();
    expect(toastText()).toBe('Auto-startup disabled');
    expect(bridge.invoke.mock.calls.map(([command]) => command).filter((c) => c.endsWith('auto_startup'))).toEqual([
      'enable_auto_startup',
      'disable_auto_startup',
    ]);
    expect(section.values().auto_startup).toBe(false);
  });

  it('puts the former state back when the program refuses', async () => {
    bridge.answer('disable_auto_startup', () => {
      throw 'Failed to delete registry value: Access is denied.';
    });
    renderSection(PerformanceSection, { values: { auto_startup: true } });
    fireEvent.click(screen.getByTestId('launch-on-startup'));
    await settle();
    expect(screen.getByTestId('launch-on-startup').textContent).toBe('✅ Enabled');
    expect(toastText()).toBe('Failed to toggle auto-startup: Failed to delete registry value: Access is denied.');
  });
});

describe('hardware acceleration', () => {
  it('stores the opposite, then shows it with its toast; a refusal keeps the former state', async () => {
    bridge.answer('set_preference', () => null);
    renderSection(PerformanceSection, { values: { hardware_acceleration: true } });
    const button = screen.getByTestId('hardware-acceleration');
    expect(button.textContent).toBe('⚡ Enabled');
    fireEvent.click(button);
    expect(sound.playSound).toHaveBeenCalledWith('tick_001.ogg');
    expect(button.textContent).toBe('⚡ Enabled');
    await settle();
    expect(bridge.callsOf('set_preference')).toEqual([{ key: 'hardware_acceleration', value: 'false' }]);
    expect(button.textContent).toBe('🔧 Disabled');
    expect(toastText()).toBe('🔧 Hardware acceleration disabled — restart required');

    bridge.answer('set_preference', () => {
      throw 'read-only database';
    });
    fireEvent.click(button);
    await settle();
    expect(button.textContent).toBe('🔧 Disabled');
    expect(toastText()).toBe('Failed to toggle hardware acceleration: read-only database');
  });
});

describe('system memory', () => {
  it('shows the status in its shortest numbers and reads it again every 5 s while shown', async () => {
    renderSection(PerformanceSection);
    expect(hintOf(MEMORY_LABEL)).toBe(FALLBACK);
    await settle();
    expect(hintOf(MEMORY_LABEL)).toBe('System RAM: 63.2% (10.1 GB / 16 GB used)');
    expect(screen.getByText('63.2%').tagName).toBe('B');

    await advance(4999);
    expect(bridge.callsOf('speech_get_system_ram_status')).toHaveLength(1);
    const later = { percentage: 7.5, total_gb: 31.9, used_gb: 2.4, is_throttled: true };
    bridge.answer('speech_get_system_ram_status', () => later);
    await advance(1);
    expect(bridge.callsOf('speech_get_system_ram_status')).toHaveLength(2);
    expect(hintOf(MEMORY_LABEL)).toBe('System RAM: 7.5% (2.4 GB / 31.9 GB used)');
  });

  it('falls back to the fixed text on a failure or a total of 0, logs the failure and keeps polling', async () => {
    bridge.answer('speech_get_system_ram_status', () => {
      throw 'no memory counters';
    });
    renderSection(PerformanceSection);
    await settle();
    expect(hintOf(MEMORY_LABEL)).toBe(FALLBACK);
    expect(logged()).toEqual([logLine('SPEECH', 'Failed to get system RAM status: no memory counters')]);

    bridge.answer('speech_get_system_ram_status', () => ({ ...RAM, total_gb: 0 }));
    await advance(5000);
    expect(hintOf(MEMORY_LABEL)).toBe(FALLBACK);
    bridge.answer('speech_get_system_ram_status', () => RAM);
    await advance(5000);
    expect(hintOf(MEMORY_LABEL)).toMatch(/^System RAM: 63.2%/);
  });

  it('stops polling when the section goes', async () => {
    const section = renderSection(PerformanceSection);
    await settle();
    section.unmount();
    await advance(15000);
    expect(bridge.callsOf('speech_get_system_ram_status')).toHaveLength(1);
  });

  it('sends the Task Manager request, and only logs its failure', async () => {
    bridge.answer('open_task_manager', () => {
      throw 'taskmgr.exe not found';
    });
    renderSection(PerformanceSection);
    fireEvent.click(screen.getByRole('button', { name: '📊 Open Task Manager' }));
    await settle();
    expect(bridge.callsOf('open_task_manager')).toHaveLength(1);
    expect(logged()).toEqual([logLine('SYSTEM', 'Failed to open Task Manager: taskmgr.exe not found')]);
    expect(toastText()).toBeNull();
  });
});

describe('memory trimming', () => {
  it('shows the measured status and the success message for 3.5 s', async () => {
    bridge.answer('trim_system_memory', () => ({ percentage: 40, total_gb: 16, used_gb: 6.4, is_throttled: false }));
    renderSection(PerformanceSection);
    await settle();
    fireEvent.click(screen.getByRole('button', { name: '🧹 Trim Memory Now' }));
    expect(sound.playSound).toHaveBeenCalledWith('confirmation_001.ogg');
    await settle();
    expect(hintOf(TRIM_LABEL)).toBe('Memory working set trimmed successfully.');
    expect(hintOf(MEMORY_LABEL)).toBe('System RAM: 40% (6.4 GB / 16 GB used)');
    await advance(3499);
    expect(hintOf(TRIM_LABEL)).toBe('Memory working set trimmed successfully.');
    await advance(1);
    expect(hintOf(TRIM_LABEL)).toBe('Reclaims unused WebView2 working set memory and returns pages to the OS');
  });

  it('on failure shows its message, logs it and reads the status again; each message keeps its own 3.5 s', async () => {
    bridge.answer('trim_system_memory', () => {
      throw 'access denied';
    });
    renderSection(PerformanceSection);
    await settle();
    const trim = screen.getByRole('button', { name: '🧹 Trim Memory Now' });
    fireEvent.click(trim);
    await settle();
    expect(hintOf(TRIM_LABEL)).toBe('Failed to trim memory.');
    expect(logged()).toEqual([logLine('SYSTEM', 'Failed to trim system memory: access denied')]);
    expect(bridge.callsOf('speech_get_system_ram_status')).toHaveLength(2);

    await advance(2000);
    fireEvent.click(trim);
    await settle();
    await advance(1500);
    expect(hintOf(TRIM_LABEL)).toBe('Failed to trim memory.');
    await advance(2000);
    expect(hintOf(TRIM_LABEL)).toBe('Reclaims unused WebView2 working set memory and returns pages to the OS');
  });
});
