import type { ReactNode } from 'react';

// The line icons of the references and support pages, drawn on a 24-unit grid with the text
// colour, so that each follows the theme and the state of the control it sits in.

const ICONS = {
  library: (
    <>
      <path d="M4 4h3v16H4z" />
      <path d="M9 4h3v16H9z" />
      <path d="M14.5 5.2l2.9-.8 4.1 15.4-2.9.8z" />
    </>
  ),
  openBook: (
    <>
      <path d="M2 5h6a4 4 0 0 1 4 4v11a3 3 0 0 0-3-3H2z" />
      <path d="M22 5h-6a4 4 0 0 0-4 4v11a3 3 0 0 1 3-3h7z" />
    </>
  ),
  penNib: (
    <>
      <path d="M12 3l7 7-3 8H8L5 10z" />
      <path d="M12 3v8" />
      <circle cx="12" cy="12" r="1.5" />
      <path d="M8 21h8" />
    </>
  ),
  puzzle: (
    <path d="M4 7h4a2 2 0 1 1 4 0h4v4a2 2 0 1 1 0 4v4h-4a2 2 0 1 0-4 0H4v-4a2 2 0 1 0 0-4z" />
  ),
  questionCircle: (
    <>
      <circle cx="12" cy="12" r="9.5" />
      <path d="M9.2 9.2a2.9 2.9 0 0 1 5.6 1c0 2-2.8 2.6-2.8 4" />
      <path d="M12 17.5h.01" />
    </>
  ),
  beaker: (
    <>
      <path d="M9 3h6" />
      <path d="M10 3v6l-5.6 10.3A1.2 1.2 0 0 0 5.5 21h13a1.2 1.2 0 0 0 1.1-1.7L14 9V3" />
      <path d="M7 15h10" />
    </>
  ),
  box: (
    <>
      <path d="M21 8l-9-5-9 5v8l9 5 9-5z" />
      <path d="M3 8l9 5 9-5" />
      <path d="M12 13v8" />
    </>
  ),
  bolt: <path d="M13 2L4 14h7l-1 8 9-12h-7z" />,
  gem: (
    <>
      <path d="M6 3h12l4 6-10 12L2 9z" />
      <path d="M2 9h20" />
      <path d="M10 3L8 9l4 12 4-12-2-6" />
    </>
  ),
  clipboardList: (
    <>
      <path d="M9 4H6a1.5 1.5 0 0 0-1.5 1.5v15A1.5 1.5 0 0 0 6 22h12a1.5 1.5 0 0 0 1.5-1.5v-15A1.5 1.5 0 0 0 18 4h-3" />
      <rect x="9" y="2" width="6" height="4" rx="1" />
      <path d="M8.5 11h.01M11 11h5M8.5 15h.01M11 15h5M8.5 19h.01M11 19h3" />
    </>
  ),
  download: (
    <>
      <path d="M12 3v12" />
      <path d="M7 10l5 5 5-5" />
      <path d="M4 21h16" />
    </>
  ),
  map: (
    <>
      <path d="M3 6l6-3 6 3 6-3v15l-6 3-6-3-6 3z" />
      <path d="M9 3v15M15 6v15" />
    </>
  ),
  smartphone: (
    <>
      <rect x="6" y="2" width="12" height="20" rx="2" />
      <path d="M11 18h2" />
    </>
  ),
  compare: (
    <>
      <circle cx="6" cy="5" r="2.5" />
      <circle cx="18" cy="19" r="2.5" />
      <path d="M6 7.5V15a3 3 0 0 0 3 3h3" />
      <path d="M18 16.5V9a3 3 0 0 0-3-3h-3" />
      <path d="M10 16l2 2-2 2M14 4l-2 2 2 2" />
    </>
  ),
  gauge: (
    <>
      <path d="M4.2 18a9 9 0 1 1 15.6 0" />
      <circle cx="12" cy="14" r="1.5" />
      <path d="M13 13l4-5" />
    </>
  ),
  building: (
    <>
      <path d="M5 22V4a1.5 1.5 0 0 1 1.5-1.5h8A1.5 1.5 0 0 1 16 4v18" />
      <path d="M16 10h2.5A1.5 1.5 0 0 1 20 11.5V22" />
      <path d="M2 22h20" />
      <path d="M8.5 6.5h4M8.5 10.5h4M8.5 14.5h4M10.5 22v-3.5" />
    </>
  ),
  house: (
    <>
      <path d="M3 10l9-7 9 7v10.5A1.5 1.5 0 0 1 19.5 22h-15A1.5 1.5 0 0 1 3 20.5z" />
      <path d="M9.5 22v-8h5v8" />
    </>
  ),
  padlock: (
    <>
      <rect x="4" y="11" width="16" height="10" rx="2" />
      <path d="M8 11V7a4 4 0 0 1 8 0v4" />
      <path d="M12 15v2" />
    </>
  ),
  scroll: (
    <>
      <path d="M7 3h11a2 2 0 0 1 2 2v12" />
      <path d="M7 3a2 2 0 0 0-2 2v14a2 2 0 0 0 2 2h12a2 2 0 0 0 2-2v-2H9v2a2 2 0 0 1-2 2" />
      <path d="M7 3a2 2 0 0 0-2 2v2H3V5a2 2 0 0 1 2-2" />
      <path d="M9 8h7M9 12h7" />
    </>
  ),
  shield: (
    <>
      <path d="M12 22c4-2 8-5 8-10V5l-8-3-8 3v7c0 5 4 8 8 10z" />
      <path d="M9 12l2 2 4-4" />
    </>
  ),
  document: (
    <>
      <path d="M14 2H6.5A1.5 1.5 0 0 0 5 3.5v17A1.5 1.5 0 0 0 6.5 22h11a1.5 1.5 0 0 0 1.5-1.5V7z" />
      <path d="M14 2v5h5" />
      <path d="M8.5 13h7M8.5 17h7" />
    </>
  ),
  chainLink: (
    <>
      <path d="M10 14a4 4 0 0 0 6 .4l3.2-3.2a4 4 0 0 0-5.6-5.6L12 7.2" />
      <path d="M14 10a4 4 0 0 0-6-.4l-3.2 3.2a4 4 0 0 0 5.6 5.6l1.6-1.6" />
    </>
  ),
  gitBranch: (
    <>
      <circle cx="6" cy="5" r="2.5" />
      <circle cx="6" cy="19" r="2.5" />
      <circle cx="18" cy="7" r="2.5" />
      <path d="M6 7.5v9" />
      <path d="M18 9.5c0 4-4 4.5-10.3 7.8" />
    </>
  ),
  envelope: (
    <>
      <rect x="2.5" y="4.5" width="19" height="15" rx="1.5" />
      <path d="M3 6l9 7 9-7" />
    </>
  ),
  speechBubble: (
    <path d="M4 4h16a1 1 0 0 1 1 1v11a1 1 0 0 1-1 1H9.5L5 21v-4H4a1 1 0 0 1-1-1V5a1 1 0 0 1 1-1z" />
  ),
  telephone: (
    <path d="M5 3h3.5l2 5-2.5 1.6a11 11 0 0 0 5.4 5.4l1.6-2.5 5 2v3.5a2 2 0 0 1-2 2A17 17 0 0 1 3 5a2 2 0 0 1 2-2z" />
  ),
  info: (
    <>
      <circle cx="12" cy="12" r="9.5" />
      <path d="M12 11v6" />
      <path d="M12 7.5h.01" />
    </>
  ),
  search: (
    <>
      <circle cx="11" cy="11" r="7" />
      <path d="M16 16l5 5" />
    </>
  ),
  check: <path d="M5 12.5l4.5 4.5L19 7" />,
  checkCircle: (
    <>
      <circle cx="12" cy="12" r="9.5" />
      <path d="M7.5 12.5l3 3 6-6.5" />
    </>
  ),
  keyboard: (
    <>
      <rect x="2" y="6" width="20" height="12" rx="2" />
      <path d="M6 10h.01M10 10h.01M14 10h.01M18 10h.01M7 14h10" />
    </>
  ),
  chevronDown: <path d="M6 9l6 6 6-6" />,
  chevronRight: <path d="M9 6l6 6-6 6" />,
  externalLink: (
    <>
      <path d="M14 4h6v6" />
      <path d="M20 4l-9 9" />
      <path d="M18 14v5.5a.5.5 0 0 1-.5.5h-13a.5.5 0 0 1-.5-.5v-13a.5.5 0 0 1 .5-.5H10" />
    </>
  ),
  ticket: (
    <>
      <path d="M3 7a1 1 0 0 1 1-1h16a1 1 0 0 1 1 1v3a2 2 0 0 0 0 4v3a1 1 0 0 1-1 1H4a1 1 0 0 1-1-1v-3a2 2 0 0 0 0-4z" />
      <path d="M15 6v2.5M15 10.75v2.5M15 15.5V18" />
    </>
  ),
  tag: (
    <>
      <path d="M3 3h8l10 10-8 8L3 11z" />
      <circle cx="7.5" cy="7.5" r="1.5" />
    </>
  ),
  lines: <path d="M4 6h16M4 10h16M4 14h12M4 18h8" />,
  person: (
    <>
      <circle cx="12" cy="8" r="4" />
      <path d="M4 21a8 8 0 0 1 16 0" />
    </>
  ),
  paperPlane: (
    <>
      <path d="M21.5 2.5L10.5 13.5" />
      <path d="M21.5 2.5l-7 19-4-8-8-4z" />
    </>
  ),
  clock: (
    <>
      <circle cx="12" cy="12" r="9.5" />
      <path d="M12 7v5l3.5 2" />
    </>
  ),
} satisfies Record<string, ReactNode>;

export type IconName = keyof typeof ICONS;

interface LineIconProps {
  name: IconName;
  size?: number;
  className?: string;
}

export function LineIcon({ name, size = 16, className }: LineIconProps) {
  return (
    <svg
      className={className}
      width={size}
      height={size}
      viewBox="0 0 24 24"
      fill="none"
      stroke="currentColor"
      strokeWidth="1.8"
      strokeLinecap="round"
      strokeLinejoin="round"
      aria-hidden="true"
      focusable="false"
    >
      {ICONS[name]}
    </svg>
  );
}
