import { fireEvent, render, screen } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import type { PomodoroTimer } from '../../services/pomodoro/usePomodoroTimer';
import { PomodoroDial } from './PomodoroDial';

function stoppedTimer(updateConfig = vi.fn()) {
  return {
    config: {
      workDuration: 25,
      shortBreakDuration: 5,
      longBreakDuration: 15,
      soundEnabled: false,
      buttonSoundEnabled: false,
    },
    phase: 'work',
    isRunning: false,
    progressPercent: 0,
    timeLeft: 25 * 60,
    currentRound: 1,
    totalRounds: 4,
    updateConfig,
  } as unknown as PomodoroTimer;
}

function renderDial(timer: PomodoroTimer) {
  const { container } = render(
    <PomodoroDial timer={timer} taskTitle={null} onCustomize={() => {}} onToggleOverlay={() => {}} />,
  );
  return container.querySelector('svg')!;
}

const bubble = () => screen.queryByText(/⏱️/);

describe('PomodoroDial time bubble', () => {
  it('goes with the turn that set the time', () => {
    const updateConfig = vi.fn();
    const ring = renderDial(stoppedTimer(updateConfig));
    fireEvent.pointerDown(ring, { pointerId: 1, clientX: 0, clientY: 0 });
    expect(bubble()).not.toBeNull();
    fireEvent.pointerUp(ring, { pointerId: 1 });
    expect(bubble()).toBeNull();
    expect(updateConfig).toHaveBeenCalledOnce();
  });

  it.each([
    ['the pointer is cancelled', (ring: Element) => fireEvent.pointerCancel(ring, { pointerId: 1 })],
    ['the pointer capture is lost', (ring: Element) => fireEvent.lostPointerCapture(ring, { pointerId: 1 })],
  ])('goes, setting nothing, when %s mid-turn', (_, end) => {
    const updateConfig = vi.fn();
    const ring = renderDial(stoppedTimer(updateConfig));
    fireEvent.pointerDown(ring, { pointerId: 1, clientX: 0, clientY: 0 });
    expect(bubble()).not.toBeNull();
    end(ring);
    expect(bubble()).toBeNull();
    fireEvent.pointerUp(ring, { pointerId: 1 });
    expect(updateConfig).not.toHaveBeenCalled();
  });
});
