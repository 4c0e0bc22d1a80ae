import { Fragment, useState } from 'react';
import type { Translator } from '../../i18n';
import { playSound } from '../../services/sound';
import { LineIcon } from './lineIcons';
import { SHORTCUT_GROUPS } from './shortcutList';

// The collapsible list of default shortcuts. It starts closed each time it is shown: the page
// removes it while a search is typed, and its open state goes with it.
export function ShortcutsCard({ t }: { t: Translator }) {
  const [open, setOpen] = useState(false);
  return (
    <section className="ref-shortcuts-card">
      <button
        type="button"
        id="ref-shortcuts-toggle"
        className="ref-shortcuts-toggle"
        aria-expanded={open}
        onClick={() => {
          playSound('click_001.ogg');
          setOpen((was) => !was);
        }}
      >
        <LineIcon name="keyboard" size={18} />
        <span className="ref-shortcuts-title">{t('refShortcutsTitle')}</span>
        <LineIcon name={open ? 'chevronDown' : 'chevronRight'} size={16} className="ref-shortcuts-chevron" />
      </button>
      {open && (
        <div className="ref-shortcuts-groups">
          {SHORTCUT_GROUPS.map((group) => (
            <div key={group.titleKey} className="ref-shortcuts-group">
              <h3 className="ref-shortcuts-group-title">{t(group.titleKey)}</h3>
              {group.rows.map((row) => (
                <div key={row.label} className="ref-shortcut-row">
                  <span className="ref-shortcut-label">{row.label}</span>
                  <span className="ref-shortcut-keys">
                    {row.keys.map((key, index) => (
                      <Fragment key={key}>
                        {index > 0 && <span className="ref-shortcut-plus">+</span>}
                        <kbd className="ref-key">{key}</kbd>
                      </Fragment>
                    ))}
                  </span>
                </div>
              ))}
            </div>
          ))}
        </div>
      )}
    </section>
  );
}
