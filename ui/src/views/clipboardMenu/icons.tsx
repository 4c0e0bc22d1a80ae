import { StrokeIcon, type StrokeIconProps } from '../magicMenu/StrokeIcon';

// The clipboard menu's icons, drawn in the text colour.

export const ClipboardIcon = ({ size }: StrokeIconProps) => (
  <StrokeIcon size={size}>
    <rect x="8" y="2" width="8" height="4" rx="1" />
    <path d="M16 4h2a2 2 0 0 1 2 2v14a2 2 0 0 1-2 2H6a2 2 0 0 1-2-2V6a2 2 0 0 1 2-2h2" />
  </StrokeIcon>
);

export const NumberedListIcon = ({ size }: StrokeIconProps) => (
  <StrokeIcon size={size}>
    <path d="M10 6h11M10 12h11M10 18h11M4 6h1v4M4 10h2M6 18H4c0-1 2-2 2-3s-1-1.5-2-1" />
  </StrokeIcon>
);

export const StarIcon = ({ filled }: StrokeIconProps) => (
  <StrokeIcon filled={filled}>
    <path d="m12 2 3.1 6.3 6.9 1-5 4.9 1.2 6.8-6.2-3.2-6.2 3.2L7 14.2 2 9.3l6.9-1z" />
  </StrokeIcon>
);

export const WandIcon = () => (
  <StrokeIcon>
    <path d="m15 4-1 3 3-1M4 20 14 10M18 8l2-2M20 12h2M12 2v2" />
  </StrokeIcon>
);

export const SendIcon = () => (
  <StrokeIcon>
    <path d="m22 2-7 20-4-9-9-4zM22 2 11 13" />
  </StrokeIcon>
);
