// Whether a mousemove over a menu row is the user moving the pointer. The web view also sends one
// when rows appear or scroll under a resting pointer (a menu opening over it): that one must not
// take the selection from the keyboard, or Enter would act on the row under the pointer.

let last: { x: number; y: number } | null = null;

export function pointerMoved(event: { screenX: number; screenY: number }): boolean {
  const previous = last;
  last = { x: event.screenX, y: event.screenY };
  return previous !== null && (previous.x !== event.screenX || previous.y !== event.screenY);
}

// A menu shown again: wherever the pointer rests now is not a movement.
export function forgetPointer(): void {
  last = null;
}
