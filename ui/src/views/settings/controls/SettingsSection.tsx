import { useRef, type ReactNode } from 'react';
import { useSearchFilter } from './settingsSearch';

// A block of the settings body: its heading is the mark, a space and the translated title.
export function SettingsSection({
  id,
  mark,
  title,
  children,
}: {
  id: string;
  mark: ReactNode;
  title: string;
  children: ReactNode;
}) {
  const element = useRef<HTMLElement>(null);
  useSearchFilter(element);
  return (
    <section ref={element} className="settings-section" data-section={id}>
      <h3>
        {mark} {title}
      </h3>
      {children}
    </section>
  );
}
