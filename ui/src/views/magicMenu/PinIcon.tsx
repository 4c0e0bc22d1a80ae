// The favourite button's pin: outlined, or filled for a favourite.
export function PinIcon({ filled }: { filled: boolean }) {
  return (
    <svg
      width="14"
      height="14"
      viewBox="0 0 24 24"
      fill={filled ? 'currentColor' : 'none'}
      stroke="currentColor"
      strokeWidth="2"
      strokeLinecap="round"
      strokeLinejoin="round"
      aria-hidden="true"
    >
      <path d="M8 3h8l-1 6 3 4H6l3-4z" />
      <path d="M12 13v8" />
    </svg>
  );
}
