import { useEffect, useRef, useState, type CSSProperties, type ReactNode } from 'react';
import { playSound } from '../../services/sound';

export type MenuEntry =
  | { key: string; icon?: string; label: ReactNode; onSelect: () => void; danger?: boolean }
  | { key: string; separator: true };

interface PopupMenuProps {
  // Which edge of the button the menu lines up with.
  align?: 'left' | 'right';
  label: ReactNode;
  title?: string;
  ariaLabel?: string;
  buttonClassName: string;
  menuClassName?: string;
  entries: readonly MenuEntry[];
}

const MENU_GAP_PX = 4;
// Below the button while this much room is left under it, else above it.
const ROOM_BELOW_PX = 280;

// Placed against the window, so that a panel that clips its content does not cut the menu off.
function placeBeside(button: HTMLElement, align: 'left' | 'right'): CSSProperties {
  const rect = button.getBoundingClientRect();
  const horizontal =
    align === 'left' ? { left: rect.left, right: 'auto' } : { left: 'auto', right: window.innerWidth - rect.right };
  const below = window.innerHeight - rect.bottom >= ROOM_BELOW_PX || rect.top < window.innerHeight / 2;
  const vertical = below
    ? { top: rect.bottom + MENU_GAP_PX, bottom: 'auto', maxHeight: window.innerHeight - rect.bottom - 2 * MENU_GAP_PX }
    : { top: 'auto', bottom: window.innerHeight - rect.top + MENU_GAP_PX, maxHeight: rect.top - 2 * MENU_GAP_PX };
  return { position: 'fixed', ...horizontal, ...vertical, overflowY: 'auto' };
}

// A button with a drop-down of choices; it closes after a choice and on any mouse press
// outside it.
export function PopupMenu(props: PopupMenuProps) {
  const { align = 'right', label, title, ariaLabel, buttonClassName, menuClassName = '', entries } = props;
  const [placement, setPlacement] = useState<CSSProperties | null>(null);
  const open = placement !== null;
  const root = useRef<HTMLDivElement>(null);
  const button = useRef<HTMLButtonElement>(null);
  const close = () => setPlacement(null);

  useEffect(() => {
    if (!open) return;
    const onPress = (event: MouseEvent) => {
      if (!root.current?.contains(event.target as Node)) close();
    };
    document.addEventListener('mousedown', onPress);
    return () => document.removeEventListener('mousedown', onPress);
  }, [open]);

  const toggle = () => {
    playSound(open ? 'click_001.ogg' : 'open_001.ogg');
    setPlacement(open || !button.current ? null : placeBeside(button.current, align));
  };

  return (
    <div className="popup-menu" ref={root} onClick={(event) => event.stopPropagation()}>
      <button
        ref={button}
        type="button"
        className={buttonClassName}
        title={title}
        aria-label={ariaLabel}
        aria-haspopup="menu"
        aria-expanded={open}
        onClick={toggle}
      >
        {label}
      </button>
      {open && (
        <div className={`dropdown-menu ${menuClassName}`} role="menu" style={placement}>
          {entries.map((entry) =>
            'separator' in entry ? (
              <div key={entry.key} className="dropdown-separator" role="separator" />
            ) : (
              <button
                key={entry.key}
                type="button"
                role="menuitem"
                className={`dropdown-item${entry.danger ? ' danger' : ''}`}
                onClick={() => {
                  playSound('click_001.ogg');
                  close();
                  entry.onSelect();
                }}
              >
                {entry.icon && <span className="dropdown-item-icon">{entry.icon}</span>}
                <span>{entry.label}</span>
              </button>
            ),
          )}
        </div>
      )}
    </div>
  );
}
