// The palconv page's script. It reads the chosen file, asks the core (the
// bindings in web/*.cpp, through core.js) for each slot's colors, its
// palette file and the bytes of a slot with new colors, shows the slots and
// downloads them. Every byte of a download comes from the core; the page
// only moves bytes, and never changes the user's file: a changed file is a
// new download. This module holds the open file, the files left with
// changes, and the page's one listener of each kind of event, which hands
// each event to the module that does its work.
import {
  artColorAt, artColorAtCursor, artDownloadFile, artSlotShown, describeArt, drawArt, inArtPanel, moveArtCursor,
  openArt, setUpArt, toggleFind, toggleSheet,
} from "./art.js";
import { showBackdrop, zoomClick, zoomKey } from "./art_frame.js";
import { learnFrom, quantizeArt, remapArt, setUpMakers, toggleMakers } from "./art_import.js";
import { checkColorsAt, drawCheck } from "./check.js";
import { inflatedBlock, startCore } from "./core.js";
import {
  applyHex, copySelected, dragSwatch, dropSwatch, extendSelection, pasteFromClipboard, pasteInto, pickerLetGo,
  pickerMoved, pressWhileTyping, putPalette, redo, select, swatchKey, touchCancel, touchEnd, touchMove, touchStart,
  undo,
} from "./editor.js";
import {
  adjustPanel, artBackdrop, artVision, checkPanel, artCanvas, artChooser, artFrom, artLearn, artSlot, chooser, exampleArt, exampleFile,
  formatChoice, hexField, keptList, picker, slotActions, slotList,
} from "./elements.js";
import { OpenFile } from "./open_file.js";
import { copySlot, forget, holdsColors, pasteCopied, readLink, shareSlot } from "./sharing.js";
import {
  byteCount, guarded, ignoredNote, named, nodes, readFailure, reason, say, slotNames,
} from "./status.js";
import { applyAdjust, cancelAdjust, isAdjusting, openAdjust, ramp, sliderMoved } from "./variants.js";
import { refresh, selectedSlot, showChange, showSlots, slotOf, swatchOf } from "./view.js";
import { followLayout, keepSelectedInView } from "./workspace.js";

/** @typedef {import("./core.js").PalconvCore} PalconvCore */

const WHOLE_READ_BYTES = 16 << 20; // files up to this size are read whole when opened

/** @type {PalconvCore | null} */
let core = null;

/**
 * The open file, replaced as a whole when another is opened. Every handler
 * that waits for a read checks afterwards that the file it started from is
 * still open, and drops its work when it is not.
 * @type {OpenFile | null}
 */
let current = null;

/**
 * The files left with changes not downloaded, in the order they were left:
 * each keeps its state, history included, until it is downloaded or its
 * changes are discarded.
 * @type {OpenFile[]}
 */
let kept = [];

/** @type {WeakMap<Element, OpenFile>} each way back's item -> its file */
const keptItems = new WeakMap();

// Opens are numbered: only the last one asked for may show its file.
let lastOpen = 0;

/**
 * @param {string} name
 * @param {BlobPart[]} parts
 */
function saveFile(name, parts) {
  const url = URL.createObjectURL(new Blob(parts, { type: "application/octet-stream" }));
  const link = document.createElement("a");
  link.href = url;
  link.download = name;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 10000);
}

/** @param {number} size */
function extentSummary(size) {
  const partial = [];
  const none = [];
  for (let slot = 0; slot < core.SLOT_COUNT; slot++) {
    const extent = core.slot_extent(size, slot);
    if (extent === core.SlotExtent.partial) partial.push(slot);
    if (extent === core.SlotExtent.none) none.push(slot);
  }
  const parts = [];
  if (partial.length > 0) parts.push(`slot ${partial[0]} lies partly past its end`);
  if (none.length === 1) parts.push(`slot ${none[0]} lies past its end`);
  if (none.length > 1) parts.push(`slots ${none[0]} to ${none[none.length - 1]} lie past its end`);
  return parts.length > 0 ? ` The file is short: ${parts.join(" and ")}.` : "";
}

/**
 * Reads what the page keeps of `file`: all of it when it is small, else its
 * first bytes (nothing after them is ever needed).
 * @param {File} file
 */
async function readStart(file) {
  const whole = file.size <= WHOLE_READ_BYTES;
  const bytes = new Uint8Array(await (whole ? file : file.slice(0, core.HEAD_BYTES)).arrayBuffer());
  return { bytes, whole };
}

/**
 * A file chosen, or dropped anywhere but on a slot (`slot` null), or on a
 * slot. A drop on a slot is an import into it, read as a palette by its
 * content; anywhere else, a custom-palette file opens, and a palette (a
 * format's signature) is refused.
 * @param {File} file
 * @param {number | null} slot
 * @param {number} ignored  the other files dropped with it
 */
async function receiveFile(file, slot, ignored) {
  if (core === null) {
    say("The converter is still loading; try again in a moment.", true);
    return;
  }
  if (slot !== null && current !== null) {
    await importPalette(current, slot, file, ignored);
    return;
  }
  const request = ++lastOpen;
  say(["Reading ", named(file.name), "…"]);
  let read;
  try {
    read = await readStart(file);
  } catch (error) {
    if (request === lastOpen) say(["Cannot read ", named(file.name), `: ${readFailure(error)}`], true);
    return;
  }
  if (request !== lastOpen) return;
  if (core.is_palette_file(read.bytes.subarray(0, core.HEAD_BYTES))) {
    say([named(file.name), " is a palette, not a custom-palette file: drop it on a slot, or use a slot's Import.",
      ignoredNote(ignored)], true);
    return;
  }
  showFile(new OpenFile(core, file, read.bytes, read.whole), ignored);
}

/**
 * @param {OpenFile} file
 * @param {number} ignored
 */
function showFile(file, ignored) {
  const previous = current;
  // The changes to a file that changed on disk carry over when it is chosen again.
  let carried = "";
  if (previous && previous.stale && previous.file.name === file.file.name && previous.hasUnsavedChanges()) {
    const slots = previous.changedSlots();
    file.carryOver(previous);
    carried = ` The changes to ${slotNames(slots)} are carried over.`;
  } else {
    leave(previous);
  }
  show(file);
  say([named(file.file.name), `: ${byteCount(file.size)}.${extentSummary(file.size)}${carried}${ignoredNote(ignored)}`]);
}

/**
 * Keeps `file`, the file being left, when it holds changes not downloaded.
 * @param {OpenFile | null} file
 */
function leave(file) {
  if (file) file.isOpen = false;
  if (file && file.hasUnsavedChanges()) kept.push(file);
  showKept();
}

/**
 * Makes `file` the open file and shows it.
 * @param {OpenFile} file
 */
function show(file) {
  applyAdjust();
  if (current) current.isOpen = false;
  current = file;
  file.isOpen = true;
  showSlots(file);
}

/**
 * The way back to each file kept: "Back to NAME" and "Discard the changes
 * to NAME", so that nothing is lost by opening another file, and nothing
 * has to be confirmed first.
 */
function showKept() {
  keptList.hidden = kept.length === 0;
  keptList.querySelector("ul").replaceChildren(...kept.map((file) => {
    const item = document.createElement("li");
    const back = document.createElement("button");
    back.type = "button";
    back.className = "quiet";
    back.dataset.back = "";
    back.append(...nodes(["Back to ", named(file.file.name)]));
    const discard = document.createElement("button");
    discard.type = "button";
    discard.className = "quiet";
    discard.dataset.discard = "";
    const hidden = document.createElement("span");
    hidden.className = "visually-hidden";
    hidden.append(...nodes([" the changes to ", named(file.file.name)]));
    discard.append("Discard", hidden);
    item.append(back, " ", discard);
    keptItems.set(item, file);
    return item;
  }));
}

/**
 * After a way back is taken or discarded, the focus goes to the next one,
 * else to the open file's colors, else to the chooser.
 * @param {number} index
 */
function focusAfterKept(index) {
  const items = keptList.querySelectorAll("li");
  const next = items[Math.min(index, items.length - 1)];
  const focusable = /** @type {HTMLElement} */ ((next && next.querySelector("[data-back]"))
    || slotList.querySelector("[data-color][tabindex='0']") || chooser);
  focusable.focus();
}

/**
 * Takes the way back of `control`, or discards its changes.
 * @param {Element} control
 */
function backOrDiscard(control) {
  const file = keptItems.get(control.closest("li"));
  const index = kept.indexOf(file);
  kept = kept.filter((other) => other !== file);
  if (control.hasAttribute("data-back")) {
    leave(current);
    show(file);
    say(["Back to ", named(file.file.name), ", with its changes."]);
  } else {
    showKept();
    say(["The changes to ", named(file.file.name), " were discarded."]);
  }
  focusAfterKept(index);
}

/**
 * @param {OpenFile} file
 * @param {number} slot
 * @param {File} paletteFile
 * @param {number} [ignored]
 */
async function importPalette(file, slot, paletteFile, ignored = 0) {
  if (paletteFile.size > core.PALETTE_MAX_BYTES) {
    say(["Cannot import ", named(paletteFile.name), ` into slot ${slot}: at ${byteCount(paletteFile.size)} it is too large to be a palette`], true);
    return;
  }
  let palette;
  try {
    palette = new Uint8Array(await paletteFile.arrayBuffer());
  } catch (error) {
    say(["Cannot import ", named(paletteFile.name), ` into slot ${slot}: ${readFailure(error)}`], true);
    return;
  }
  if (!file.isOpen) {
    say(["The import of ", named(paletteFile.name), ` into slot ${slot} was dropped: `, named(file.file.name), " is no longer open."]);
    return;
  }
  const done = putPalette(file, slot, core.import_slot(file.bytes(), slot, palette),
    ["Cannot import ", named(paletteFile.name), ` into slot ${slot}: `]);
  if (done) say(["Imported ", named(paletteFile.name), ` into slot ${slot}`, ...done, ignoredNote(ignored)]);
}

/**
 * @param {OpenFile} file
 * @param {number} slot
 * @param {HTMLElement} control
 */
function revertSlot(file, slot, control) {
  showChange(file, file.change(new Map([[slot, core.slot_colors(file.head, slot)]])));
  // The Revert button hides itself: the slot's Download takes the focus.
  if (document.activeElement === control || document.activeElement === document.body) {
    /** @type {HTMLElement} */ (slotActions.querySelector("[data-download]")).focus();
  }
  say([`Slot ${slot} is back as it is in `, named(file.file.name), "."]);
}

/** @param {OpenFile} file */
async function downloadWhole(file) {
  if (!file.whole) {
    // A large original is read again for the download: a file changed on
    // disk cannot be, and the download would fail without a word.
    try {
      await file.file.slice(Math.max(0, file.size - 1)).arrayBuffer();
    } catch (error) {
      if (!file.isOpen) return;
      file.stale = true;
      const slots = file.changedSlots();
      const changed = slots.length > 0
        ? ` Every change is kept: choose it again to carry the changes to ${slotNames(slots)} over to it.`
        : " Choose it again to read it as it is now.";
      say(["Cannot download ", named(file.file.name),
        `: it changed on disk since it was opened, so this page can no longer read it.${changed}`], true);
      return;
    }
    if (!file.isOpen) return;
  }
  saveFile(file.wholeFileName(), file.wholeFileParts());
  file.markSaved();
  refresh(file);
}

/**
 * @param {OpenFile} file
 * @param {number} slot
 */
function downloadSlot(file, slot) {
  saveFile(file.slotFileName(slot, formatChoice.value).name, [file.slotFile(slot, formatChoice.value)]);
}

/** The formats a slot downloads in, from the core's table; the first is the default. */
function showFormats() {
  formatChoice.replaceChildren(...core.format_choices().map((choice, i) => {
    const option = new Option(choice.label, choice.value, i === 0, i === 0);
    return option;
  }));
}

/** Draws the art afresh, in the open file's colors. */
function redrawArt() {
  drawArt(core, current);
  if (current) drawCheck(current);
}

/**
 * Opens a PNG as the art, and shows it.
 * @param {File} chosen
 * @param {number} [ignored]  the other files dropped with it
 */
async function receiveArt(chosen, ignored = 0) {
  if (core === null) {
    say("The converter is still loading; try again in a moment.", true);
    return;
  }
  if (!(await openArt(core, chosen, ignored))) return;
  redrawArt();
  if (current === null) {
    say([named(chosen.name), ` shows in slot ${artSlotShown()} of an empty file until a custom-palette file is opened.`]);
  }
}

/**
 * The bundled example, a data block of the page, as a file.
 * @param {HTMLScriptElement} block
 * @param {string} type
 * @returns {Promise<File>}
 */
async function exampleOf(block, type) {
  return new File([await inflatedBlock(block)], block.dataset.name, { type });
}

/** Opens the bundled example file and its sprite, as if chosen. */
async function openExample() {
  await receiveFile(await exampleOf(exampleFile, "application/octet-stream"), null, 0);
  await receiveArt(await exampleOf(exampleArt, "image/png"));
}

/**
 * Selects the swatch of a color the art shows, `at` (null for a pixel of
 * none), once a file is open.
 * @param {import("./open_file.js").ColorAt | null} at
 */
function selectFromArt(at) {
  if (at && current) select(current, at.slot, at.index);
  else if (!current) say("Choose a palette file to select the colors the art shows.");
}

/**
 * A key on the art: the arrows move its cursor, Enter and Space select the
 * swatch of the pixel under it, and +, - and 0 zoom.
 * @param {KeyboardEvent} event
 */
function artKey(event) {
  if (zoomKey(event) || moveArtCursor(core, current, event)) return;
  if ((event.key === "Enter" || event.key === " ") && !(event.ctrlKey || event.metaKey || event.altKey)) {
    event.preventDefault();
    selectFromArt(artColorAtCursor(core, current));
  }
}

/**
 * A control of the art panel, or a pixel of the art: a pixel selects the
 * swatch of the color it shows.
 * @param {Element} target
 * @param {MouseEvent} event
 */
function artClick(target, event) {
  if (target === artCanvas) {
    selectFromArt(artColorAt(core, current, event));
    return;
  }
  if (zoomClick(target)) return;
  if (target.closest("[data-art-sheet]")) {
    if (toggleSheet()) redrawArt();
  } else if (target.closest("[data-art-find]")) {
    toggleFind(redrawArt);
  } else if (target.closest("[data-art-download], [data-art-download-vision]")) {
    const made = artDownloadFile(core, current, target.closest("[data-art-download-vision]") !== null);
    if (made) saveFile(made.name, [made.bytes]);
  } else if (target.closest("[data-art-remap]")) {
    if (remapArt(core, current)) redrawArt();
  } else if (target.closest("[data-art-quantize]")) {
    if (quantizeArt(core, current)) redrawArt();
  } else if (target.closest("[data-art-make-toggle]")) {
    toggleMakers();
  }
}

// The page's listeners, one of each kind of event.

/**
 * A slot's number, which selects the slot, or one of its swatches (with
 * Shift, a range from the selected color).
 * @param {OpenFile} file
 * @param {Element} target
 * @param {MouseEvent} event
 */
function slotClick(file, target, event) {
  const slot = slotOf(target);
  const swatch = swatchOf(target);
  if (slot === null) return;
  if (swatch && event.shiftKey) extendSelection(file, swatch.slot, swatch.index);
  else if (swatch) select(file, swatch.slot, swatch.index);
  else if (target.closest("[data-slot-number]")) chooseSlot(file, slot);
  if (swatch || target.closest("[data-slot-number]")) keepSelectedInView();
}

/**
 * Makes `slot` the one the slot actions act on; a color selected in
 * another slot is no longer selected.
 * @param {OpenFile} file
 * @param {number} slot
 */
function chooseSlot(file, slot) {
  if (file.selected && file.selected.slot !== slot) file.selected = null;
  file.slot = slot;
  refresh(file, []);
}

/**
 * One of the actions on the selected slot: its Download, Revert, Paste,
 * Copy and Share.
 * @param {OpenFile} file
 * @param {Element} target
 */
function slotActionClick(file, target) {
  const slot = selectedSlot(file);
  const control = target.closest("[data-download], [data-revert], [data-paste], [data-copy-slot], [data-share]");
  if (!control) return undefined;
  if (control.hasAttribute("data-download")) downloadSlot(file, slot);
  if (control.hasAttribute("data-revert")) revertSlot(file, slot, /** @type {HTMLElement} */ (control));
  if (control.hasAttribute("data-copy-slot")) return copySlot(file, slot);
  if (control.hasAttribute("data-share")) return shareSlot(file, slot);
  if (control.hasAttribute("data-paste")) {
    if (holdsColors()) {
      pasteCopied(file, slot);
      return undefined;
    }
    return pasteFromClipboard(file, slot);
  }
  return undefined;
}

/**
 * While an adjustment is under way, any action but one of its own controls
 * keeps it first, as one step, so that the action starts from it.
 * @param {EventTarget | null} target
 */
function adjustmentKeptFor(target) {
  if (isAdjusting() && !(target instanceof Node && adjustPanel.contains(target))) applyAdjust();
}

/**
 * Adjust's and Ramp's buttons, and the controls of an adjustment.
 * @param {OpenFile} file
 * @param {Element} target
 */
function variantClick(file, target) {
  if (target.closest("[data-adjust]")) openAdjust(file);
  if (target.closest("[data-ramp]")) ramp(file);
  if (target.closest("[data-adjust-apply]")) applyAdjust(true);
  if (target.closest("[data-adjust-cancel]")) cancelAdjust();
}

document.addEventListener("click", guarded((event) => {
  const target = event.target;
  if (!(target instanceof Element)) return undefined;
  adjustmentKeptFor(target);
  if (target.closest("[data-back], [data-discard]")) {
    backOrDiscard(target.closest("[data-back], [data-discard]"));
    return undefined;
  }
  if (target.closest("[data-forget]")) {
    forget();
    return undefined;
  }
  if (core !== null && inArtPanel(target)) return artClick(target, event);
  if (core !== null && target.closest("[data-example]")) return openExample();
  if (current === null) return undefined;
  const checked = target.closest("#check") && checkColorsAt(target);
  if (checked && current.selected) {
    select(current, current.selected.slot, checked[0]);
    current.rangeEnd = checked[checked.length - 1];
    refresh(current, []);
    return undefined;
  }
  if (target.closest("#slots")) {
    slotClick(current, target, event);
    return undefined;
  }
  if (target.closest("#slot-actions")) return slotActionClick(current, target);
  if (target.closest("[data-adjust], [data-ramp], [data-adjust-apply], [data-adjust-cancel]")) {
    variantClick(current, target);
    return undefined;
  }
  if (target.closest("[data-download-file]")) return downloadWhole(current);
  if (target.closest("[data-undo]")) undo(current);
  if (target.closest("[data-redo]")) redo(current);
  if (target.closest("[data-copy]") && current.selected) return copySelected(current);
  return undefined;
}));

document.addEventListener("change", guarded((event) => {
  const target = event.target;
  adjustmentKeptFor(target);
  if (target === chooser) {
    const chosen = chooser.files[0];
    // Choosing the same file again must read it again: with the value kept,
    // the browser would not report the choice.
    chooser.value = "";
    return chosen ? receiveFile(chosen, null, 0) : undefined;
  }
  if (target === artChooser) {
    const chosen = artChooser.files[0];
    artChooser.value = "";
    return chosen ? receiveArt(chosen) : undefined;
  }
  if (target === artLearn && core !== null) {
    const chosen = artLearn.files[0];
    artLearn.value = "";
    return chosen ? learnFrom(core, current, chosen) : undefined;
  }
  if (target === artVision && core !== null) {
    // The swatches, the art and the check; the art alone before any file.
    if (current) refresh(current);
    else redrawArt();
    return undefined;
  }
  if (target === artBackdrop) {
    showBackdrop();
    return undefined;
  }
  if ((target === artSlot || target === artFrom) && core !== null) {
    if (target === artSlot && current && current.selected && current.selected.slot !== Number(artSlot.value)) {
      // The art leaves the selected swatch's slot: the selection goes.
      current.selected = null;
      refresh(current, []);
    }
    redrawArt();
    describeArt(true);
    return undefined;
  }
  // The download names follow the format chosen, which stays for every file.
  if (target === formatChoice) {
    if (current) refresh(current);
    return undefined;
  }
  if (target === picker) {
    pickerLetGo();
    return undefined;
  }
  if (current === null) return undefined;
  if (target === hexField) {
    applyHex(current);
    return undefined;
  }
  const importer = target instanceof HTMLInputElement && target.matches("[data-import]") ? target : null;
  const slot = slotOf(target);
  if (!importer || slot === null) return undefined;
  const chosen = importer.files[0];
  importer.value = "";
  return chosen ? importPalette(current, slot, chosen) : undefined;
}));

document.addEventListener("input", guarded((event) => {
  adjustmentKeptFor(event.target);
  if (event.target instanceof Node && adjustPanel.contains(event.target)) sliderMoved();
  if (event.target === picker && current) pickerMoved(current, picker.value);
}));

/** @param {EventTarget} target */
function inTextField(target) {
  return target instanceof HTMLInputElement && target.type === "text";
}

// Modifiers pressed on their own, as on the way to a shift-click, are no action.
const MODIFIER_KEYS = new Set(["Shift", "Control", "Alt", "Meta"]);

/**
 * Enter keeps the adjustment, Escape takes it back, and any other key
 * outside its controls keeps it first.
 * @param {KeyboardEvent} event
 */
function adjustKey(event) {
  if (!isAdjusting() || MODIFIER_KEYS.has(event.key)) return;
  const inPanel = event.target instanceof Node && adjustPanel.contains(event.target);
  if (event.key === "Escape") {
    event.preventDefault();
    cancelAdjust();
  } else if (event.key === "Enter" && inPanel && !(event.target instanceof HTMLButtonElement)) {
    event.preventDefault();
    applyAdjust(true);
  } else if (!inPanel || event.ctrlKey || event.metaKey) {
    applyAdjust();
  }
}

document.addEventListener("keydown", guarded((event) => {
  if (current !== null) adjustKey(event);
  if (event.target === artCanvas && core !== null) artKey(event);
  if (current === null) return;
  const swatch = swatchOf(event.target);
  if (swatch) swatchKey(current, swatch, event);
  if (!(event.ctrlKey || event.metaKey) || inTextField(event.target)) return;
  const key = event.key.toLowerCase();
  if (key === "z" && !event.shiftKey) {
    event.preventDefault();
    undo(current);
  } else if ((key === "z" && event.shiftKey) || key === "y") {
    event.preventDefault();
    redo(current);
  }
}));

document.addEventListener("paste", guarded((event) => {
  adjustmentKeptFor(event.target);
  if (current === null || current.selected === null || inTextField(event.target)) return;
  const text = event.clipboardData ? event.clipboardData.getData("text/plain") : "";
  if (text === "") return;
  event.preventDefault();
  pasteInto(current, current.selected.slot, text);
}));

document.addEventListener("dragstart", dragSwatch);
document.addEventListener("dragover", (event) => {
  event.preventDefault();
  if (event.dataTransfer && event.dataTransfer.types.includes("Files")) document.body.classList.add("dropping");
});
document.addEventListener("dragleave", () => document.body.classList.remove("dropping"));
document.addEventListener("drop", guarded((event) => {
  event.preventDefault();
  document.body.classList.remove("dropping");
  adjustmentKeptFor(event.target);
  if (dropSwatch(current, event)) return undefined;
  const files = event.dataTransfer ? [...event.dataTransfer.files] : [];
  if (files.length === 0) {
    say("Nothing to read: drop a file.", true);
    return undefined;
  }
  if (inArtPanel(event.target)) return receiveArt(files[0], files.length - 1);
  const slot = current ? slotOf(event.target) : null;
  return receiveFile(files[0], slot, files.length - 1);
}));

// Taken first, before the focus leaves the hex field (see pressWhileTyping).
document.addEventListener("pointerdown", guarded((event) => {
  const swatch = swatchOf(event.target);
  if (swatch && current !== null && document.activeElement === hexField) pressWhileTyping(current, swatch, event.shiftKey);
  touchStart(event);
}), true);
document.addEventListener("pointermove", touchMove);
document.addEventListener("pointerup", guarded((event) => touchEnd(current, event)));
document.addEventListener("pointercancel", touchCancel);

// The page as a workspace: the selected swatch and the open panel stay in view.
followLayout();

// While any file holds changes not downloaded, closing or reloading the
// page asks first.
window.addEventListener("beforeunload", (event) => {
  if (kept.length === 0 && !(current && current.hasUnsavedChanges())) return;
  event.preventDefault();
  event.returnValue = "Changes not downloaded will be lost.";
});

// A link to the page with other colors, followed from the page itself.
checkPanel.addEventListener("toggle", () => current && drawCheck(current));
window.addEventListener("hashchange", guarded(() => core && readLink(core, current !== null)));

// Hooks for bench/web_timing.py and bench/page_quantize.py: the whole file's download as a Blob, and
// a palette of 16 colors made from a PNG's bytes.
/** @type {*} */ (window).palconvTiming = {
  wholeFile: () => new Blob(current.wholeFileParts()),
  quantize: (/** @type {Uint8Array} */ png) => core.quantized_art(png, 16),
};

startCore().then(
  (module) => {
    core = module;
    showFormats();
    setUpArt(core);
    setUpMakers(core);
    readLink(core, false);
    document.body.dataset.ready = "";
  },
  (error) => say(`The converter could not start: ${reason(error)}`, true),
);
