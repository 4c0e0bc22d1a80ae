import { forwardRef, type ButtonHTMLAttributes, type MouseEvent, type ReactNode } from 'react';
import { playSound } from '../services/sound';

export type ButtonVariant = 'primary' | 'secondary' | 'outline' | 'ghost' | 'danger' | 'danger-ghost' | 'warning' | 'pill';
export type ButtonSize = 'sm' | 'md' | 'lg';

export interface ButtonProps extends ButtonHTMLAttributes<HTMLButtonElement> {
  variant?: ButtonVariant;
  size?: ButtonSize;
  iconOnly?: boolean;
  leftIcon?: ReactNode;
  rightIcon?: ReactNode;
  loading?: boolean;
  soundEffect?: string;
}

export function buttonClassName(
  variant: ButtonVariant,
  size: ButtonSize,
  iconOnly: boolean,
  loading: boolean,
  className: string,
): string {
  return [
    'btn',
    `btn-${variant}`,
    size !== 'md' ? `btn-${size}` : '',
    iconOnly ? 'btn-icon' : '',
    loading ? 'btn-loading' : '',
    className,
  ]
    .filter(Boolean)
    .join(' ');
}

// The standard push button: plays its sound, then runs the caller's click handler.
export const Button = forwardRef<HTMLButtonElement, ButtonProps>(function Button(
  {
    variant = 'primary',
    size = 'md',
    iconOnly = false,
    leftIcon,
    rightIcon,
    loading = false,
    soundEffect = 'click_001.ogg',
    className = '',
    disabled,
    onClick,
    type = 'button',
    children,
    ...rest
  },
  ref,
) {
  const inactive = Boolean(disabled) || loading;
  const handleClick = (event: MouseEvent<HTMLButtonElement>) => {
    if (inactive) {
      event.preventDefault();
      return;
    }
    if (soundEffect) playSound(soundEffect);
    onClick?.(event);
  };
  return (
    <button
      ref={ref}
      type={type}
      className={buttonClassName(variant, size, iconOnly, loading, className)}
      disabled={inactive}
      onClick={handleClick}
      {...rest}
    >
      {loading ? (
        <span className="spinner" style={{ width: 14, height: 14 }} aria-hidden="true" />
      ) : (
        leftIcon && <span className="btn-icon-left">{leftIcon}</span>
      )}
      {children}
      {!loading && rightIcon && <span className="btn-icon-right">{rightIcon}</span>}
    </button>
  );
});
