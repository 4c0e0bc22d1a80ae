import { StrokeIcon } from './StrokeIcon';

// The favourite button's pin: outlined, or filled for a favourite.
export function PinIcon({ filled }: { filled: boolean }) {
  return (
    <StrokeIcon filled={filled}>
      <path d="M8 3h8l-1 6 3 4H6l3-4z" />
      <path d="M12 13v8" />
    </StrokeIcon>
  );
}
