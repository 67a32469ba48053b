// The page as a palette editor, over the open file it is handed: selecting
// a color, changing it by picker or hex code, copying it, pasting a palette
// into a slot, swapping colors by drag and drop, touch or keyboard, and
// undoing and redoing every change. Every change goes through
// OpenFile.change, so the core makes every byte, as for an import.
import { hexField, redoButton, undoButton } from "./elements.js";
import { colorRange, filledNote, plural, say } from "./status.js";
import { refresh, showChange, swatchAt, swatchOf } from "./view.js";

/**
 * @typedef {import("./open_file.js").OpenFile} OpenFile
 * @typedef {import("./open_file.js").ColorAt} ColorAt
 * @typedef {import("./open_file.js").Step} Step
 * @typedef {import("./status.js").Piece} Piece
 */

const SWATCH_TYPE = "application/x-palconv-color"; // what a dragged swatch carries
const SWATCH_COLUMNS = 8; // as page.css lays them out

/**
 * The picker's colors since it was last let go belong to one change: its step.
 * @type {Step | null}
 */
let pickerStep = null;

/**
 * Makes the swatch `index` of `slot` the selected one and the one its
 * slot's group reaches by Tab.
 * @param {OpenFile} file
 * @param {number} slot
 * @param {number} index
 * @param {boolean} [focus]
 */
export function select(file, slot, index, focus = false) {
  pickerStep = null;
  file.selected = { slot, index };
  file.rangeEnd = index;
  reach(file, slot, index, focus);
}

/**
 * Makes swatch `index` of `slot` the one its slot's group reaches by Tab,
 * and shows the selection.
 * @param {OpenFile} file
 * @param {number} slot
 * @param {number} index
 * @param {boolean} focus
 */
function reach(file, slot, index, focus) {
  const swatch = swatchAt(slot, index);
  for (const other of swatch.parentElement.children) /** @type {HTMLElement} */ (other).tabIndex = other === swatch ? 0 : -1;
  refresh(file, []);
  if (focus) swatch.focus();
}

/**
 * Extends the selection from the selected color to color `index` of its
 * slot: a range, for Adjust and Ramp. In another slot, or with nothing
 * selected, it selects that color instead.
 * @param {OpenFile} file
 * @param {number} slot
 * @param {number} index
 * @param {boolean} [focus]
 */
export function extendSelection(file, slot, index, focus = false) {
  if (file.selected === null || file.selected.slot !== slot) {
    select(file, slot, index, focus);
    return;
  }
  file.rangeEnd = index;
  reach(file, slot, index, focus);
  const range = file.selectedRange();
  say(`Selected slot ${slot}, ${colorRange(range.first, range.last)}.`);
}

/**
 * Gives color `index` of `slot` the color `rgb`, and says so.
 * @param {OpenFile} file
 * @param {number} slot
 * @param {number} index
 * @param {Uint8Array} rgb
 * @param {Step | null} [step]
 */
function setColor(file, slot, index, rgb, step = null) {
  const colors = file.colors(slot);
  colors.set(rgb, index * 3);
  const change = file.change(new Map([[slot, colors]]), step);
  showChange(file, change);
  if (change.slots.length > 0) {
    say([`Slot ${slot}, color ${index} is now ${file.core.hex_codes(rgb)[0]}.`, ...filledNote(file.file.name, change.filled)]);
  }
}

/**
 * The picker moved: its color goes to the selected color, as one change
 * until it is let go.
 * @param {OpenFile} file
 * @param {string} value  the picker's #rrggbb
 */
export function pickerMoved(file, value) {
  const selected = file.selected;
  if (!selected) return;
  if (pickerStep === null) pickerStep = {};
  setColor(file, selected.slot, selected.index, file.core.hex_color(value), pickerStep);
}

export function pickerLetGo() {
  pickerStep = null;
}

/**
 * Swaps two colors, of one slot or of two, as one change.
 * @param {OpenFile} file
 * @param {ColorAt} a
 * @param {ColorAt} b
 */
function swapColors(file, a, b) {
  if (a.slot === b.slot && a.index === b.index) return;
  const colors = new Map([[a.slot, file.colors(a.slot)], [b.slot, file.colors(b.slot)]]);
  const first = colors.get(a.slot).slice(a.index * 3, a.index * 3 + 3);
  const second = colors.get(b.slot).slice(b.index * 3, b.index * 3 + 3);
  colors.get(a.slot).set(second, a.index * 3);
  colors.get(b.slot).set(first, b.index * 3);
  const change = file.change(colors);
  showChange(file, change);
  say([`Swapped slot ${a.slot}, color ${a.index} and slot ${b.slot}, color ${b.index}.`,
    ...filledNote(file.file.name, change.filled)]);
}

/** @param {OpenFile} file */
export function undo(file) {
  if (!file.undo()) return;
  refresh(file);
  say("Undone.");
  if (undoButton.disabled && document.activeElement === undoButton) redoButton.focus();
}

/** @param {OpenFile} file */
export function redo(file) {
  if (!file.redo()) return;
  refresh(file);
  say("Redone.");
  if (redoButton.disabled && document.activeElement === redoButton) undoButton.focus();
}

/**
 * Puts colors into slot `slot`, as one change, and gives the end of the
 * sentence that tells what it did.
 * @param {OpenFile} file
 * @param {number} slot
 * @param {Uint8Array} colors  the slot's 16 colors as they are to be
 * @returns {Piece[]}
 */
export function putColors(file, slot, colors) {
  const change = file.change(new Map([[slot, colors]]));
  showChange(file, change);
  const detail = change.slots.length > 0 ? "." : ": it holds the slot's own colors, so nothing changed.";
  return [detail, ...filledNote(file.file.name, change.filled)];
}

/**
 * Puts a palette read into slot `slot` (`result`, as import_slot gives
 * it), and gives the end of the sentence that tells what it did; when it
 * could not be read, says why after `failure` and gives null.
 * @param {OpenFile} file
 * @param {number} slot
 * @param {import("./core.js").ImportResult} result
 * @param {Piece[]} failure
 * @returns {Piece[] | null}
 */
export function putPalette(file, slot, result, failure) {
  if (!result.ok) {
    say([...failure, result.error], true);
    return null;
  }
  const [detail, ...filled] = putColors(file, slot, file.core.slot_colors(result.file, slot));
  const colors = file.core.SLOT_COLORS;
  let words = detail;
  if (detail === "." && result.colorsRead < colors) {
    const last = result.colorsRead - 1;
    const kept = result.colorsRead === colors - 1 ? `${colors - 1}` : `${result.colorsRead} to ${colors - 1}`;
    words = `: ${colorRange(0, last)} replaced, ${kept} kept.`;
  }
  const leftOut = result.colorsLeftOut;
  const leftOutNote = leftOut > 0
    ? ` A slot holds ${colors} colors: the ${leftOut} other ${plural(leftOut, "color", "colors")} after color ${colors - 1} that ${plural(leftOut, "is", "are")} not black ${plural(leftOut, "was", "were")} left out.`
    : "";
  const warning = result.warning ? ` ${result.warning.charAt(0).toUpperCase()}${result.warning.slice(1)}.` : "";
  return [words + leftOutNote + warning, ...filled];
}

/**
 * Pasted text: hex codes apart by blanks, commas, semicolons or line ends,
 * or the text of a palette file, as the core reads them.
 * @param {OpenFile} file
 * @param {number} slot
 * @param {string} text
 */
export function pasteInto(file, slot, text) {
  const done = putPalette(file, slot, file.core.paste_slot(file.bytes(), slot, new TextEncoder().encode(text)),
    [`Cannot paste into slot ${slot}: `]);
  if (done) say([`Pasted into slot ${slot}`, ...done]);
}

/**
 * @param {OpenFile} file
 * @param {number} slot
 */
export async function pasteFromClipboard(file, slot) {
  let text;
  try {
    text = await navigator.clipboard.readText();
  } catch (error) {
    // Without the browser's leave to read the clipboard, the keyboard's
    // paste still reaches a selected color of the slot.
    if (!file.isOpen) return;
    select(file, slot, 0, true);
    say(`Press Ctrl+V (⌘V on a Mac) to paste into slot ${slot}: this browser does not let the page read the clipboard.`);
    return;
  }
  if (file.isOpen) pasteInto(file, slot, text);
}

/**
 * Copies the selected color's hex code.
 * @param {OpenFile} file
 */
export async function copySelected(file) {
  const hex = file.core.hex_codes(file.color(file.selected.slot, file.selected.index))[0];
  try {
    await navigator.clipboard.writeText(hex);
    say(`Copied ${hex}.`);
  } catch (error) {
    hexField.value = hex;
    hexField.focus();
    hexField.select();
    say(`Press Ctrl+C (⌘C on a Mac) to copy ${hex}: it is selected in the hex field.`);
  }
}

/**
 * Applies the code typed in the hex field to the selected color.
 * @param {OpenFile} file
 */
export function applyHex(file) {
  const selected = file.selected;
  if (!selected) return;
  const rgb = file.core.hex_color(hexField.value);
  if (rgb === null) {
    hexField.setAttribute("aria-invalid", "true");
    say(`${hexField.value.trim() || "An empty text"} is not a hex color: type #rrggbb, such as #ff8000.`, true);
    return;
  }
  hexField.removeAttribute("aria-invalid");
  hexField.value = file.core.hex_codes(rgb)[0];
  setColor(file, selected.slot, selected.index, rgb);
}

/**
 * A press on a swatch while a code waits in the hex field applies the code
 * to its color first, then selects the swatch pressed: before the focus
 * leaves the field, so that no engine's order of blur, change and click,
 * nor the page moving under the pointer, can lose either. With Shift, the
 * press extends the selection to it instead.
 * @param {OpenFile} file
 * @param {ColorAt} swatch
 * @param {boolean} extend
 */
export function pressWhileTyping(file, swatch, extend) {
  applyHex(file);
  if (extend) extendSelection(file, swatch.slot, swatch.index);
  else select(file, swatch.slot, swatch.index);
  const { slot, index } = file.selected;
  hexField.value = file.core.hex_codes(file.color(slot, index))[0];
  hexField.removeAttribute("aria-invalid");
}

/**
 * Arrows move among a slot's colors, and with Shift extend the selection
 * to a range; Alt with Left or Right moves the selected color itself.
 * @param {OpenFile} file
 * @param {ColorAt} swatch
 * @param {KeyboardEvent} event
 */
export function swatchKey(file, swatch, event) {
  /** @type {Object<string, number>} */
  const steps = { ArrowLeft: -1, ArrowRight: 1, ArrowUp: -SWATCH_COLUMNS, ArrowDown: SWATCH_COLUMNS };
  if (!(event.key in steps) || event.ctrlKey || event.metaKey) return;
  const index = swatch.index + steps[event.key];
  if (index < 0 || index >= file.core.SLOT_COLORS) return;
  event.preventDefault();
  if (event.shiftKey && !event.altKey) {
    if (file.selected === null || file.selected.slot !== swatch.slot) select(file, swatch.slot, swatch.index);
    extendSelection(file, swatch.slot, index, true);
    return;
  }
  if (event.altKey) {
    if (event.key !== "ArrowLeft" && event.key !== "ArrowRight") return;
    swapColors(file, swatch, { slot: swatch.slot, index });
  }
  select(file, swatch.slot, index, true);
}

// Dragging a swatch onto another swaps them: HTML drag and drop for a mouse,
// pointer events for touch (which has no drag and drop).

/**
 * @param {DragEvent} event
 */
export function dragSwatch(event) {
  const swatch = swatchOf(event.target);
  if (!swatch) return;
  event.dataTransfer.setData(SWATCH_TYPE, `${swatch.slot} ${swatch.index}`);
  event.dataTransfer.effectAllowed = "move";
}

/**
 * A swatch's drop, taken before the page's drop of files sees it: true
 * when `event` carried a swatch.
 * @param {OpenFile | null} file
 * @param {DragEvent} event
 */
export function dropSwatch(file, event) {
  if (!event.dataTransfer || !event.dataTransfer.types.includes(SWATCH_TYPE)) return false;
  const target = swatchOf(event.target);
  const [slot, index] = event.dataTransfer.getData(SWATCH_TYPE).split(" ").map(Number);
  if (target && file) swapColors(file, { slot, index }, target);
  return true;
}

/** @type {ColorAt | null} the swatch a finger is dragging */
let touchDrag = null;

// A finger dragging a swatch near the top or bottom of the screen scrolls
// the page, faster the nearer it is, so that every slot can be reached.
const SCROLL_EDGE = 48; // pixels from the edge where scrolling starts
const SCROLL_MOST = 18; // pixels a frame at the very edge
let scrollSpeed = 0;
let scrolling = false;

function scrollWhileDragging() {
  if (touchDrag === null || scrollSpeed === 0) {
    scrolling = false;
    return;
  }
  window.scrollBy(0, scrollSpeed);
  requestAnimationFrame(scrollWhileDragging);
}

/** @param {PointerEvent} event */
export function touchStart(event) {
  touchDrag = event.pointerType === "touch" ? swatchOf(event.target) : null;
  scrollSpeed = 0;
}

/** @param {PointerEvent} event */
export function touchMove(event) {
  if (touchDrag === null || event.pointerType !== "touch") return;
  const height = document.documentElement.clientHeight;
  const y = event.clientY;
  const nearness = y < SCROLL_EDGE ? y - SCROLL_EDGE : Math.max(0, y - (height - SCROLL_EDGE));
  scrollSpeed = Math.round((Math.max(-SCROLL_EDGE, Math.min(SCROLL_EDGE, nearness)) / SCROLL_EDGE) * SCROLL_MOST);
  if (scrollSpeed !== 0 && !scrolling) {
    scrolling = true;
    requestAnimationFrame(scrollWhileDragging);
  }
}

/**
 * @param {OpenFile | null} file
 * @param {PointerEvent} event
 */
export function touchEnd(file, event) {
  const from = touchDrag;
  touchDrag = null;
  scrollSpeed = 0;
  if (!from || event.pointerType !== "touch" || file === null) return;
  const to = swatchOf(document.elementFromPoint(event.clientX, event.clientY));
  if (to && (to.slot !== from.slot || to.index !== from.index)) {
    swapColors(file, from, to);
    select(file, to.slot, to.index);
  }
}

export function touchCancel() {
  touchDrag = null;
  scrollSpeed = 0;
}
