import { fireEvent, render, screen } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';

vi.mock('../services/sound', () => ({ playSound: vi.fn() }));
const { playSound } = await import('../services/sound');
const { ModalDialog } = await import('./ModalDialog');
const { useBackdropDismiss } = await import('./useBackdropDismiss');

function DismissibleDialog({ onClose }: { onClose: () => void }) {
  const backdrop = useBackdropDismiss(onClose);
  return (
    <ModalDialog title="Pick" className="picker" closeLabel="Close" onClose={onClose} backdropHandlers={backdrop}>
      <div className="modal-body">
        <input aria-label="Name" />
      </div>
    </ModalDialog>
  );
}

describe('ModalDialog', () => {
  beforeEach(() => vi.mocked(playSound).mockClear());

  it('is a modal dialog named by its title, with the caller classes kept', () => {
    render(
      <ModalDialog title="Pick" className="picker" overlayClassName="picker-overlay" closeLabel="Close" onClose={vi.fn()}>
        <p>Body</p>
      </ModalDialog>,
    );
    const dialog = screen.getByRole('dialog', { name: 'Pick' });
    expect(dialog.getAttribute('aria-modal')).toBe('true');
    expect(dialog.className).toBe('modal picker');
    expect(dialog.parentElement?.className).toBe('modal-overlay picker-overlay');
    expect(screen.getByText('Body').parentElement).toBe(dialog);
  });

  it.each([
    ['plain', 'modal-close'],
    ['ghost', 'btn btn-ghost btn-icon modal-close'],
  ] as const)('its %s close button closes it without a sound of its own', (closeButton, classes) => {
    const onClose = vi.fn();
    render(
      <ModalDialog title="Pick" className="picker" closeLabel="Close" onClose={onClose} closeButton={closeButton}>
        <p>Body</p>
      </ModalDialog>,
    );
    const close = screen.getByRole('button', { name: 'Close' });
    expect(close.className).toBe(classes);
    fireEvent.click(close);
    expect(onClose).toHaveBeenCalledTimes(1);
    expect(playSound).not.toHaveBeenCalled();
  });

  it.each([
    ['a click on the backdrop', 'backdrop', 'backdrop', 1],
    ['a drag from a field that ends on the backdrop', 'field', 'backdrop', 0],
    ['a click inside the dialog', 'field', 'field', 0],
  ] as const)('backdrop dismissal: %s', (_, pressedOn, releasedOn, closes) => {
    const onClose = vi.fn();
    render(<DismissibleDialog onClose={onClose} />);
    const targets = { backdrop: document.querySelector('.modal-overlay')!, field: screen.getByLabelText('Name') };
    fireEvent.mouseDown(targets[pressedOn]);
    fireEvent.click(targets[releasedOn]);
    expect(onClose).toHaveBeenCalledTimes(closes);
  });
});
