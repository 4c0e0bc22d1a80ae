// A focused text field's caret blinks for as long as the field has the focus, and every blink
// repaints the window: on a desktop without a graphics processor that is a few percent of a core
// for a window nobody is typing in. The desktop's own toolkit stops blinking after a while
// without input; the web view never does. So while the user gives the page no input, the focused
// field is made read-only, which ends the blink and keeps the focus, and the first input gives it
// back before that input takes effect.

const RESTING = 'caretRest';
const TEXT_INPUT_TYPES = new Set(['text', 'search', 'email', 'url', 'tel', 'password', 'number']);

type TextField = HTMLInputElement | HTMLTextAreaElement;

let resting = false;

function editableTextField(element: Element | null): TextField | null {
  const field =
    element instanceof HTMLTextAreaElement || (element instanceof HTMLInputElement && TEXT_INPUT_TYPES.has(element.type))
      ? element
      : null;
  return field && !field.readOnly && !field.disabled ? field : null;
}

export function restCaret(): void {
  const field = editableTextField(document.activeElement);
  if (!field) return;
  field.readOnly = true;
  field.dataset[RESTING] = '';
  resting = true;
}

export function wakeCaret(): void {
  if (!resting) return;
  resting = false;
  for (const field of document.querySelectorAll<TextField>('[data-caret-rest]')) {
    field.readOnly = false;
    delete field.dataset[RESTING];
  }
}
