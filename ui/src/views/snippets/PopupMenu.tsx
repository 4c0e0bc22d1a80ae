import { useEffect, useRef, useState, type ReactNode } from 'react';
import { playSound } from '../../services/sound';

export type MenuEntry =
  | { key: string; icon?: string; label: ReactNode; onSelect: () => void; danger?: boolean }
  | { key: string; separator: true };

interface PopupMenuProps {
  label: ReactNode;
  title?: string;
  ariaLabel?: string;
  buttonClassName: string;
  menuClassName?: string;
  entries: readonly MenuEntry[];
}

// A button with a drop-down of choices; it closes after a choice and on any mouse press
// outside it.
export function PopupMenu({ label, title, ariaLabel, buttonClassName, menuClassName = '', entries }: PopupMenuProps) {
  const [open, setOpen] = useState(false);
  const root = useRef<HTMLDivElement>(null);

  useEffect(() => {
    if (!open) return;
    const onPress = (event: MouseEvent) => {
      if (!root.current?.contains(event.target as Node)) setOpen(false);
    };
    document.addEventListener('mousedown', onPress);
    return () => document.removeEventListener('mousedown', onPress);
  }, [open]);

  const toggle = () => {
    playSound(open ? 'click_001.ogg' : 'open_001.ogg');
    setOpen(!open);
  };

  return (
    <div className="popup-menu" ref={root} onClick={(event) => event.stopPropagation()}>
      <button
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
        <div className={`dropdown-menu ${menuClassName}`} role="menu">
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
                  setOpen(false);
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
