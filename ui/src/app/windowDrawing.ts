// Tells the desktop window that holds this page what the page has drawn: the window is shown
// only once its page has painted a frame, and a pop-up on a screen without transparency is cut
// to the shape of its surface. Only the program's own windows on a Linux desktop listen; in any
// other browser this does nothing.

export interface WindowSurface {
  x: number;
  y: number;
  width: number;
  height: number;
  radius: number;
  color: string;
}

interface DrawingChannel {
  postMessage(message: { painted?: boolean; surface?: WindowSurface | null }): void;
}

type WithDrawingChannel = Window & { webkit?: { messageHandlers?: { tavreloWindow?: DrawingChannel } } };

function drawingChannel(): DrawingChannel | undefined {
  return (window as WithDrawingChannel).webkit?.messageHandlers?.tavreloWindow;
}

const SEARCH_DEPTH = 4;

function isPainted(style: CSSStyleDeclaration): boolean {
  const color = style.backgroundColor;
  const clear = color === '' || color === 'transparent' || /^rgba\(.*,\s*0\)$/.test(color);
  return !clear || (style.backgroundImage !== '' && style.backgroundImage !== 'none');
}

// The first element from the page's root down (breadth first, a few levels deep) that paints a
// background: the card a pop-up draws on its transparent window.
export function findWindowSurface(root: Element | null = document.getElementById('root')): Element | null {
  let level: Element[] = root ? Array.from(root.children) : [];
  for (let depth = 0; depth < SEARCH_DEPTH && level.length > 0; depth++) {
    const painted = level.find((element) => isPainted(getComputedStyle(element)));
    if (painted) return painted;
    level = level.flatMap((element) => Array.from(element.children));
  }
  return null;
}

export function describeSurface(element: Element): WindowSurface {
  const rect = element.getBoundingClientRect();
  const style = getComputedStyle(element);
  return {
    x: Math.round(rect.left),
    y: Math.round(rect.top),
    width: Math.round(rect.width),
    height: Math.round(rect.height),
    radius: parseFloat(style.borderTopLeftRadius) || 0,
    color: style.backgroundColor,
  };
}

function afterNextPaint(then: () => void): void {
  // The first animation frame comes before the next paint, the second after it.
  requestAnimationFrame(() => requestAnimationFrame(then));
}

// Once the view has rendered: reports the first painted frame with the surface, and the surface
// again whenever its size changes.
export function reportWindowDrawing(): void {
  const channel = drawingChannel();
  if (!channel) return;
  afterNextPaint(() => {
    const surface = findWindowSurface();
    channel.postMessage({ painted: true, surface: surface ? describeSurface(surface) : null });
    if (surface && typeof ResizeObserver === 'function') {
      new ResizeObserver(() => channel.postMessage({ surface: describeSurface(surface) })).observe(surface);
    }
  });
}
