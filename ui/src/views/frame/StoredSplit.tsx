import type { ReactNode } from 'react';
import { Group } from 'react-resizable-panels';
import { useStoredLayout } from './useStoredLayout';

// A side-by-side split whose panel sizes are remembered under `id` across starts.
export function StoredSplit({ id, className, children }: { id: string; className: string; children: ReactNode }) {
  const layout = useStoredLayout(id);
  return (
    <Group
      id={id}
      orientation="horizontal"
      className={className}
      defaultLayout={layout.defaultLayout}
      onLayoutChange={layout.onLayoutChange}
      onLayoutChanged={layout.onLayoutChanged}
    >
      {children}
    </Group>
  );
}
