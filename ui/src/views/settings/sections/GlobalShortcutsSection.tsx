import type { SectionProps } from '../types';

// Placeholder until the section is written.
export default function GlobalShortcutsSection(_props: SectionProps) {
  return null;
}
