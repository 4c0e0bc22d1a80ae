import { memo, useEffect, useRef } from 'react';
import { loadKatex } from './katexLoader';

export const MAX_TYPESET_LENGTH = 2000;

// Errors are shown in place; no command that adds links, images, classes or styles runs.
export const KATEX_OPTIONS = {
  throwOnError: false,
  strict: false,
  trust: false,
  maxSize: 500,
  maxExpand: 1000,
} as const;

interface MathRendererProps {
  latex: string;
  displayMode?: boolean;
}

function Typeset({ latex, displayMode }: Required<MathRendererProps>) {
  const target = useRef<HTMLSpanElement>(null);
  useEffect(() => {
    let current = true;
    const element = target.current;
    if (!element) return;
    if (latex === '') {
      element.textContent = '';
      return;
    }
    loadKatex()
      .then((katex) => {
        if (!current) return;
        try {
          katex.render(latex, element, { ...KATEX_OPTIONS, displayMode });
        } catch {
          element.textContent = latex;
        }
      })
      .catch(() => {
        if (current) element.textContent = latex;
      });
    return () => {
      current = false;
    };
  }, [latex, displayMode]);
  return <span ref={target} className="math-typeset" />;
}

// One TeX formula, inline or as a display block; drawn again only when a property changes.
export const MathRenderer = memo(function MathRenderer({ latex, displayMode = false }: MathRendererProps) {
  if (latex.length > MAX_TYPESET_LENGTH) {
    return (
      <code
        style={{
          background: 'rgba(255,255,255,0.08)',
          borderRadius: 6,
          padding: '0 4px',
          fontSize: '0.95em',
          wordBreak: 'break-all',
        }}
      >
        {latex}
      </code>
    );
  }
  if (!displayMode) return <Typeset latex={latex} displayMode={false} />;
  return (
    <div className="math-display" style={{ margin: '12px 0', overflowX: 'auto' }}>
      <Typeset latex={latex} displayMode />
    </div>
  );
});
