import type { ReactNode } from 'react';

// Line icons of the settings page: 24-unit outlines drawn in the text colour.

function LineIcon({ size, className, children }: { size: number; className?: string; children: ReactNode }) {
  return (
    <svg
      width={size}
      height={size}
      viewBox="0 0 24 24"
      fill="none"
      stroke="currentColor"
      strokeWidth="2"
      strokeLinecap="round"
      strokeLinejoin="round"
      className={className}
      aria-hidden="true"
    >
      {children}
    </svg>
  );
}

export interface IconProps {
  size?: number;
  className?: string;
}

export const LayersIcon = ({ size = 16, className }: IconProps) => (
  <LineIcon size={size} className={className}>
    <path d="M12 3 2 8l10 5 10-5z" />
    <path d="m2 13 10 5 10-5" />
    <path d="m2 17.5 10 4.5 10-4.5" />
  </LineIcon>
);

export const LaptopIcon = ({ size = 16, className }: IconProps) => (
  <LineIcon size={size} className={className}>
    <rect x="4" y="4" width="16" height="11" rx="1.5" />
    <path d="M2 19h20" />
  </LineIcon>
);

export const KeyboardIcon = ({ size = 16, className }: IconProps) => (
  <LineIcon size={size} className={className}>
    <rect x="2" y="6" width="20" height="12" rx="2" />
    <path d="M6 10h.01M10 10h.01M14 10h.01M18 10h.01M8 14h8" />
  </LineIcon>
);

export const RobotIcon = ({ size = 16, className }: IconProps) => (
  <LineIcon size={size} className={className}>
    <rect x="4" y="8" width="16" height="12" rx="2" />
    <path d="M12 8V4M9 4h6M9 13v1M15 13v1M2 13v3M22 13v3" />
  </LineIcon>
);

export const SpeakerIcon = ({ size = 16, className }: IconProps) => (
  <LineIcon size={size} className={className}>
    <path d="M11 5 6 9H3v6h3l5 4z" />
    <path d="M15.5 8.5a5 5 0 0 1 0 7M19 5a10 10 0 0 1 0 14" />
  </LineIcon>
);

export const SyncIcon = ({ size = 16, className }: IconProps) => (
  <LineIcon size={size} className={className}>
    <path d="M21 12a9 9 0 0 1-15.5 6.2L3 16" />
    <path d="M3 21v-5h5" />
    <path d="M3 12a9 9 0 0 1 15.5-6.2L21 8" />
    <path d="M21 3v5h-5" />
  </LineIcon>
);

export const PulseIcon = ({ size = 16, className }: IconProps) => (
  <LineIcon size={size} className={className}>
    <path d="M2 12h4l3-8 6 16 3-8h4" />
  </LineIcon>
);

export const GlobeIcon = ({ size = 16, className }: IconProps) => (
  <LineIcon size={size} className={className}>
    <circle cx="12" cy="12" r="10" />
    <path d="M2 12h20" />
    <path d="M12 2a15 15 0 0 1 0 20 15 15 0 0 1 0-20" />
  </LineIcon>
);

export const PaperPlaneIcon = ({ size = 16, className }: IconProps) => (
  <LineIcon size={size} className={className}>
    <path d="m22 2-7 20-4-9-9-4z" />
    <path d="M22 2 11 13" />
  </LineIcon>
);

export const SearchIcon = ({ size = 16, className }: IconProps) => (
  <LineIcon size={size} className={className}>
    <circle cx="11" cy="11" r="7" />
    <path d="m21 21-4.3-4.3" />
  </LineIcon>
);

export const FolderOpenIcon = ({ size = 16, className }: IconProps) => (
  <LineIcon size={size} className={className}>
    <path d="M3 18V6a1 1 0 0 1 1-1h5l2 2h7a1 1 0 0 1 1 1v2" />
    <path d="M3 18 5.6 11.7a1 1 0 0 1 .9-.7H21a1 1 0 0 1 .9 1.4L19.3 18.4a1 1 0 0 1-.9.6H4a1 1 0 0 1-1-1z" />
  </LineIcon>
);

export const CopyIcon = ({ size = 16, className }: IconProps) => (
  <LineIcon size={size} className={className}>
    <rect x="9" y="9" width="12" height="12" rx="2" />
    <path d="M5 15H4a1 1 0 0 1-1-1V4a1 1 0 0 1 1-1h10a1 1 0 0 1 1 1v1" />
  </LineIcon>
);

// A counter-clockwise arrow: back to the default.
export const ResetIcon = ({ size = 16, className }: IconProps) => (
  <LineIcon size={size} className={className}>
    <path d="M3 12a9 9 0 1 0 2.6-6.4L3 8" />
    <path d="M3 3v5h5" />
  </LineIcon>
);

export const EyeIcon = ({ size = 16, className }: IconProps) => (
  <LineIcon size={size} className={className}>
    <path d="M2 12s3.5-7 10-7 10 7 10 7-3.5 7-10 7S2 12 2 12z" />
    <circle cx="12" cy="12" r="3" />
  </LineIcon>
);

export const EyeOffIcon = ({ size = 16, className }: IconProps) => (
  <LineIcon size={size} className={className}>
    <path d="M10.6 5.1A10 10 0 0 1 12 5c6.5 0 10 7 10 7a17 17 0 0 1-3.2 4.1M6.6 6.6C3.9 8.4 2 12 2 12s3.5 7 10 7a9.7 9.7 0 0 0 5.4-1.6" />
    <path d="M9.9 9.9a3 3 0 0 0 4.2 4.2" />
    <path d="m2 2 20 20" />
  </LineIcon>
);

export const PhoneIcon = ({ size = 16, className }: IconProps) => (
  <LineIcon size={size} className={className}>
    <rect x="6" y="2" width="12" height="20" rx="2" />
    <path d="M11 18h2" />
  </LineIcon>
);

export const CheckCircleIcon = ({ size = 16, className }: IconProps) => (
  <LineIcon size={size} className={className}>
    <circle cx="12" cy="12" r="10" />
    <path d="m8 12 3 3 5-6" />
  </LineIcon>
);

export const RefreshIcon = ({ size = 16, className }: IconProps) => (
  <LineIcon size={size} className={className}>
    <path d="M21 12a9 9 0 1 1-2.6-6.4" />
    <path d="M21 3v6h-6" />
  </LineIcon>
);

export const ShieldCheckIcon = ({ size = 16, className }: IconProps) => (
  <LineIcon size={size} className={className}>
    <path d="M12 22s8-4 8-10V5l-8-3-8 3v7c0 6 8 10 8 10z" />
    <path d="m9 12 2 2 4-4" />
  </LineIcon>
);

export const ShieldAlertIcon = ({ size = 16, className }: IconProps) => (
  <LineIcon size={size} className={className}>
    <path d="M12 22s8-4 8-10V5l-8-3-8 3v7c0 6 8 10 8 10z" />
    <path d="M12 8v4M12 16h.01" />
  </LineIcon>
);

export const MonitorIcon = ({ size = 16, className }: IconProps) => (
  <LineIcon size={size} className={className}>
    <rect x="2" y="3" width="20" height="14" rx="2" />
    <path d="M8 21h8M12 17v4" />
  </LineIcon>
);

export const SmartphoneIcon = ({ size = 16, className }: IconProps) => (
  <LineIcon size={size} className={className}>
    <rect x="5" y="2" width="14" height="20" rx="2" />
    <path d="M12 18h.01" />
  </LineIcon>
);

export const TrashIcon = ({ size = 16, className }: IconProps) => (
  <LineIcon size={size} className={className}>
    <path d="M3 6h18M8 6V4h8v2M19 6l-1 14H6L5 6" />
  </LineIcon>
);
