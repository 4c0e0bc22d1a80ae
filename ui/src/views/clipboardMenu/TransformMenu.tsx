import { useState } from 'react';
import { WandIcon } from './icons';
import { TRANSFORMS, type TextTransform } from './transforms';

interface Props {
  content: string | null;
  // Writes the result to the system clipboard; reports its own failure.
  onResult: (text: string) => void;
}

// The wand button and the small menu of text transforms it opens.
export function TransformMenu({ content, onResult }: Props) {
  const [open, setOpen] = useState(false);
  const choose = (transform: TextTransform) => {
    setOpen(false);
    onResult(transform.apply(content ?? ''));
  };
  return (
    <span className="clipboard-transform">
      <button
        type="button"
        className="magic-action-btn"
        title="Transform text"
        aria-expanded={open}
        onClick={() => setOpen((was) => !was)}
      >
        <WandIcon />
      </button>
      {open && (
        <div className="clipboard-transform-menu" role="menu">
          {TRANSFORMS.map((transform) => (
            <button key={transform.key} type="button" role="menuitem" onClick={() => choose(transform)}>
              {transform.label}
            </button>
          ))}
        </div>
      )}
    </span>
  );
}
