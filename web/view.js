// What the page shows of the open file: its slots, each slot's swatches and
// state, the whole-file download, the history's buttons and the selected
// color, brought up to date after each change, touching only what differs.
import {
  firstUse, formatChoice, hexField, picker, rampButton, redoButton, saveWhole, selectionName, selectionPanel,
  selectionValues, slotActions, slotActionsTitle, slotList, slotTemplate, undoButton,
} from "./elements.js";
import { drawArt, seenColors } from "./art.js";
import { drawCheck } from "./check.js";
import { colorRange, isolated, named, nodes, textOf } from "./status.js";

/** @typedef {import("./open_file.js").OpenFile} OpenFile */

/**
 * The element of slot `slot`.
 * @param {number} slot
 * @returns {HTMLElement}
 */
export function slotElementOf(slot) {
  return /** @type {HTMLElement} */ (slotList.children[slot]);
}

/**
 * @param {number} slot
 * @param {number} index
 * @returns {HTMLElement}
 */
export function swatchAt(slot, index) {
  return slotElementOf(slot).querySelector(`[data-color][data-index="${index}"]`);
}

/**
 * The page's own markup for one slot, from the template in page.html.
 * @param {OpenFile} file
 * @param {number} slot
 */
function slotElement(file, slot) {
  const element = /** @type {HTMLElement} */ (slotTemplate.content.firstElementChild.cloneNode(true));
  element.dataset.slot = String(slot);
  element.querySelector("[data-slot-number]").append(String(slot));
  const swatches = element.querySelector(".swatches");
  swatches.setAttribute("aria-label", `Colors of slot ${slot}`);
  for (let i = 0; i < file.core.SLOT_COLORS; i++) {
    const swatch = document.createElement("button");
    swatch.type = "button";
    swatch.className = "swatch";
    swatch.dataset.color = "";
    swatch.dataset.index = String(i);
    swatch.draggable = true;
    swatch.tabIndex = i === 0 ? 0 : -1;
    swatch.setAttribute("aria-pressed", "false");
    swatches.append(swatch);
  }
  return element;
}

/**
 * @param {OpenFile} file
 * @param {import("./core.js").SlotExtent} extent
 */
function extentNote(file, extent) {
  if (extent === file.core.SlotExtent.partial) {
    return "Partly past the end of the file: the missing bytes read as the starting colors.";
  }
  return extent === file.core.SlotExtent.none ? "Past the end of the file: the starting colors." : "";
}

/**
 * Shows slot `slot`'s colors and state in `element`, touching only what
 * differs from what it shows.
 * @param {OpenFile} file
 * @param {HTMLElement} element
 * @param {number} slot
 */
function drawSlot(file, element, slot) {
  const colors = file.colors(slot);
  const swatches = element.querySelector(".swatches").children;
  const hexes = file.core.hex_codes(colors);
  const shown = seenColors(file.core, colors);
  const seen = shown === colors ? hexes : file.core.hex_codes(shown);
  for (let i = 0; i < file.core.SLOT_COLORS; i++) {
    const swatch = /** @type {HTMLElement} */ (swatches[i]);
    const rgb = colors.subarray(i * 3, i * 3 + 3).join(" ");
    if (swatch.title !== rgb || swatch.dataset.seen !== seen[i]) {
      swatch.title = rgb;
      swatch.dataset.seen = seen[i];
      swatch.style.backgroundColor = seen[i];
    }
    const first = hexes.indexOf(hexes[i]);
    const same = first !== i ? first : hexes.indexOf(hexes[i], i + 1);
    const label = `slot ${slot}, color ${i}: ${rgb}, ${hexes[i]}${same >= 0 ? `, same as color ${same}` : ""}`;
    if (swatch.getAttribute("aria-label") !== label) swatch.setAttribute("aria-label", label);
    if (swatch.hasAttribute("data-duplicate") !== same >= 0) swatch.toggleAttribute("data-duplicate", same >= 0);
  }
  const changed = file.isChanged(slot);
  if (element.hasAttribute("data-changed") !== changed) element.toggleAttribute("data-changed", changed);
}

/**
 * The slot the slot actions act on: the selected color's, else the one
 * whose number was chosen last.
 * @param {OpenFile} file
 */
export function selectedSlot(file) {
  return file.selected ? file.selected.slot : file.slot;
}

/**
 * Shows which slot is selected, and names it in the slot actions.
 * @param {OpenFile} file
 */
function showSlotActions(file) {
  const slot = selectedSlot(file);
  for (const element of slotList.children) {
    const selected = Number(/** @type {HTMLElement} */ (element).dataset.slot) === slot;
    if (element.hasAttribute("data-selected") !== selected) {
      element.toggleAttribute("data-selected", selected);
      element.querySelector("[data-slot-number]").setAttribute("aria-pressed", String(selected));
    }
  }
  slotActions.hidden = false;
  slotActions.dataset.slot = String(slot);
  if (slotActionsTitle.textContent !== `Slot ${slot}`) {
    slotActionsTitle.textContent = `Slot ${slot}`;
    slotActions.querySelectorAll(".slot-number").forEach((span) => { span.textContent = ` slot ${slot}`; });
    slotActions.querySelectorAll(".slot-name").forEach((span) => { span.textContent = ` slot ${slot}'s`; });
  }
  /** @type {HTMLElement} */ (slotActions.querySelector("[data-revert]")).hidden = !file.isChanged(slot);
  /** @type {HTMLElement} */ (slotActions.querySelector("[data-download]")).title =
    `Download ${isolated(file.slotFileName(slot, formatChoice.value).name)}`;
}

/** @param {OpenFile} file */
function showHistory(file) {
  undoButton.disabled = !file.canUndo();
  redoButton.disabled = !file.canRedo();
}

/** @param {OpenFile} file */
function showSelection(file) {
  for (const swatch of slotList.querySelectorAll("[data-color][aria-pressed='true']")) {
    swatch.setAttribute("aria-pressed", "false");
  }
  for (const swatch of slotList.querySelectorAll("[data-in-range]")) swatch.removeAttribute("data-in-range");
  const selected = file.selected;
  selectionPanel.hidden = selected === null;
  if (selected === null) return;
  swatchAt(selected.slot, selected.index).setAttribute("aria-pressed", "true");
  const range = file.selectedRange();
  if (range.first !== range.last) {
    for (let i = range.first; i <= range.last; i++) swatchAt(range.slot, i).toggleAttribute("data-in-range", true);
  }
  rampButton.disabled = range.last - range.first + 1 < file.core.RAMP_MIN_COLORS;
  const rgb = file.color(selected.slot, selected.index);
  const hex = file.core.hex_codes(rgb)[0];
  selectionName.textContent = range.first === range.last
    ? `Slot ${selected.slot}, color ${selected.index}`
    : `Slot ${selected.slot}, ${colorRange(range.first, range.last)}, from color ${selected.index}`;
  selectionValues.textContent = `${hex} · ${rgb.join(" ")}`;
  selectionPanel.style.setProperty("--selected", hex);
  picker.value = hex;
  if (document.activeElement !== hexField) {
    hexField.value = hex;
    hexField.removeAttribute("aria-invalid");
  }
}

/**
 * Brings the slots `slots` (every slot when null), the whole-file download,
 * the history and the selection up to date.
 * @param {OpenFile} file
 * @param {number[] | null} [slots]
 */
export function refresh(file, slots = null) {
  const size = file.sizeNow();
  for (const slot of slots || Array.from({ length: file.core.SLOT_COUNT }, (_, i) => i)) {
    const element = slotElementOf(slot);
    drawSlot(file, element, slot);
    if (slots === null) {
      element.querySelector(".extent").textContent = extentNote(file, file.core.slot_extent(size, slot));
    }
  }
  saveWhole.hidden = false;
  /** @type {import("./status.js").Piece[]} */
  const label = ["Download ", file.hasChanges() ? "changed " : "", named(file.file.name)];
  if (file.hasUnsavedChanges()) label.push(" (not downloaded yet)");
  if (saveWhole.textContent !== textOf(label)) saveWhole.replaceChildren(...nodes(label));
  showHistory(file);
  showSelection(file);
  showSlotActions(file);
  drawArt(file.core, file, slots);
  drawCheck(file);
}

/**
 * Brings the page up to date after `change`: the slots it changed, or
 * every slot when it changed how far they reach.
 * @param {OpenFile} file
 * @param {import("./open_file.js").Change} change
 */
export function showChange(file, change) {
  refresh(file, change.resized ? null : change.slots);
}

/**
 * Shows `file`'s slots afresh.
 * @param {OpenFile} file
 */
export function showSlots(file) {
  slotList.replaceChildren(...Array.from({ length: file.core.SLOT_COUNT }, (_, slot) => slotElement(file, slot)));
  firstUse.hidden = true;
  refresh(file);
  slotList.dataset.file = file.file.name;
}

/**
 * The slot and index of the swatch at or around `target`, or null.
 * @param {EventTarget | null} target
 * @returns {import("./open_file.js").ColorAt | null}
 */
export function swatchOf(target) {
  const swatch = target instanceof Element ? target.closest("[data-color]") : null;
  if (!(swatch instanceof HTMLElement)) return null;
  return { slot: slotOf(swatch), index: Number(swatch.dataset.index) };
}

/**
 * The slot of the element at or around `target`, or null.
 * @param {EventTarget | null} target
 * @returns {number | null}
 */
export function slotOf(target) {
  const element = target instanceof Element ? target.closest("[data-slot]") : null;
  return element instanceof HTMLElement ? Number(element.dataset.slot) : null;
}
