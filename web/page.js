// The palconv page's script. It reads the chosen file, asks the core (the
// bindings in web/*.cpp) for each slot's colors, its palette file and the
// bytes of a slot with new colors, shows the slots and downloads them. Every
// byte of a download comes from the core; the page only moves bytes, and
// never changes the user's file: a changed file is a new download.
"use strict";

/**
 * The core, as createPalconvCore gives it.
 * @typedef {Object} PalconvCore
 * @property {number} SLOT_COUNT   slots in a custom-palette file
 * @property {number} SLOT_COLORS  colors in a slot
 * @property {number} HEAD_BYTES   the bytes at the start of a file that hold every slot
 * @property {{whole: *, partial: *, none: *}} SlotExtent
 * @property {function(number, number): *} slot_extent
 *   (file size, slot): how much of the slot the file holds, a SlotExtent
 * @property {function(Uint8Array, number): Uint8Array} slot_colors
 *   (first bytes, slot): the slot's colors as shown, red, green and blue each
 * @property {function(Uint8Array, number, string, string): Uint8Array} slot_file
 *   (first bytes, slot, format, base name): the slot's file in a format of
 *   the #format choice ("pal", "gpl", ..., "png-32"); "pal" is what palconv writes
 * @property {function(string, number): string} download_suffix
 *   (format, slot): what follows the base in the download's name, "-3.gpl"
 * @property {number} MAX_DOWNLOAD_NAME_BYTES  the most UTF-8 bytes of a download's name,
 *   leaving the browser room for its own suffix
 * @property {function(string, string): string} download_name
 *   (base, suffix): base + suffix, the base cut a whole character at a time to fit
 * @property {function(Uint8Array, number, Uint8Array): ImportResult} import_slot
 *   (first bytes, slot, palette file in any format): the palette read into the slot
 * @property {function(Uint8Array, number, Uint8Array): Uint8Array} store_colors
 *   (first bytes, slot, colors as slot_colors gives them): the new first bytes
 * @property {function(Uint8Array): boolean} is_palette_file
 *   (a file's first bytes): true when they open with a palette format's signature
 * Every function that takes a slot gives null for one that is not a slot.
 *
 * @typedef {Object} ImportResult
 * @property {boolean} ok          the palette was read
 * @property {string} error        what is wrong with it when not
 * @property {Uint8Array} file     the new first bytes
 * @property {number} colorsRead   colors the palette holds
 * @property {number} colorsLeftOut  colors after the slot's last that are not black
 */

const WHOLE_READ_BYTES = 16 << 20; // files up to this size are read whole when opened
const MAX_PALETTE_BYTES = 1 << 20; // far more than any palette file of 256 colors

const chooser = document.getElementById("palette-file");
const statusLine = document.getElementById("status");
const slotList = document.getElementById("slots");
const saveWhole = document.getElementById("download-file");
const slotTemplate = document.getElementById("slot-template");
const formatChoice = document.getElementById("format");

/** @type {PalconvCore} */
let core = null;

// The open file, replaced as a whole when another is opened. Every handler
// that waits for a read checks afterwards that the state it started from is
// still `current`, and drops its work when it is not.
//   file      the File as chosen;  size  its size when opened
//   head      its first HEAD_BYTES bytes as read
//   whole     all of its bytes when it is small enough to keep, else null
//   edits     slot -> the colors the slot holds now, for each changed slot
//   undo, redo  the edits as they were before each change, and as they were
//             before each undo
//   saved     the edits as the last whole-file download held them
//   selected  the selected color, {slot, index}, or null
//   stale     true once the original was found changed on disk
let current = null;

// Opens are numbered: only the last one asked for may show its file.
let lastOpen = 0;

// Status text: strings, and file names marked by `named`, which show
// isolated (<bdi>) so that no name can turn the text around it.
function named(name) {
  return { name };
}

function isolated(name) {
  return `\u2068${name}\u2069`;
}

function nodes(parts) {
  return parts.map((part) => {
    if (part instanceof Node) return part;
    if (typeof part === "object" && part !== null) {
      const bdi = document.createElement("bdi");
      bdi.textContent = part.name;
      return bdi;
    }
    return String(part);
  });
}

function say(parts, isError = false) {
  statusLine.replaceChildren(...nodes(Array.isArray(parts) ? parts : [parts]));
  statusLine.classList.toggle("error", isError);
}

function reason(error) {
  return (error && (error.message || error.name)) || String(error);
}

// Runs a handler so that whatever it throws, at once or after a wait, is said.
function guarded(handler) {
  const report = (error) => say(`Something went wrong: ${reason(error)}`, true);
  return (...args) => {
    try {
      const result = handler(...args);
      if (result && typeof result.catch === "function") result.catch(report);
    } catch (error) {
      report(error);
    }
  };
}

// "a.b.cpal" gives "a.b"; a name without a dot (or only a leading one) stays whole.
function baseName(name) {
  const dot = name.lastIndexOf(".");
  return dot > 0 ? name.slice(0, dot) : name;
}

const utf8 = new TextEncoder();

// The changed whole file's name: the file's own, fitted, its extension kept
// unless that is long.
function wholeFileName(name) {
  const extension = name.slice(baseName(name).length);
  return utf8.encode(extension).length < core.MAX_DOWNLOAD_NAME_BYTES / 2
    ? core.download_name(baseName(name), extension)
    : core.download_name(name, "");
}

function slotFileName(name, slot) {
  return core.download_name(baseName(name), core.download_suffix(formatChoice.value, slot));
}

function byteCount(count) {
  return `${count.toLocaleString("en")} ${count === 1 ? "byte" : "bytes"}`;
}

function plural(count, one, many) {
  return count === 1 ? one : many;
}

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

// The first bytes with every changed slot's colors in place.
function currentHead(state) {
  let head = state.head;
  for (const [slot, colors] of [...state.edits].sort((a, b) => a[0] - b[0])) {
    head = core.store_colors(head, slot, colors);
  }
  return head;
}

// The whole file as it stands: the changed first bytes, then the rest of
// the original as it was read (or, for a file too large to keep, a slice
// of it, read only when the download is made).
function wholeFileParts(state) {
  const head = currentHead(state);
  const rest = state.whole ? state.whole.subarray(head.length) : state.file.slice(head.length);
  return [head, rest];
}

function sameColors(a, b) {
  return a.length === b.length && a.every((value, i) => value === b[i]);
}

// Gives slot `slot` the colors `colors` (as slot_colors gives them); colors
// that are the original's own undo the slot's change, so that the file's
// bytes are the original's again.
function applySlotColors(state, slot, colors) {
  if (sameColors(colors, core.slot_colors(state.head, slot))) {
    state.edits.delete(slot);
  } else {
    state.edits.set(slot, colors);
  }
}

// Gives each slot of `changes` (slot -> colors) its colors, as one step of
// the history, and shows them. Gives the slots whose colors changed.
// With `continues`, the change joins the one before it in the history (a
// color picker's drag is one change, however many colors it passes).
function changeSlots(state, changes, continues = false) {
  const head = currentHead(state);
  const changed = [...changes].filter(([slot, colors]) => !sameColors(colors, core.slot_colors(head, slot)));
  if (changed.length === 0) return [];
  if (!continues || state.undo.length === 0) state.undo.push(new Map(state.edits));
  state.redo = [];
  for (const [slot, colors] of changed) applySlotColors(state, slot, colors);
  refresh(state);
  return changed.map(([slot]) => slot);
}

function sameEdits(a, b) {
  return a.size === b.size && [...a].every(([slot, colors]) => b.has(slot) && sameColors(colors, b.get(slot)));
}

function hasUnsavedChanges(state) {
  return !sameEdits(state.edits, state.saved);
}

function hexOf(rgb) {
  return `#${Array.from(rgb, (value) => value.toString(16).padStart(2, "0")).join("")}`;
}

// The page's own markup for one slot, from the template in page.html.
function slotElement(state, slot) {
  const element = slotTemplate.content.firstElementChild.cloneNode(true);
  element.dataset.slot = String(slot);
  element.querySelector("h2").textContent = `Slot ${slot}`;
  element.querySelectorAll(".slot-number").forEach((span) => { span.textContent = ` slot ${slot}`; });
  const swatches = element.querySelector(".swatches");
  swatches.setAttribute("aria-label", `Colors of slot ${slot}`);
  for (let i = 0; i < core.SLOT_COLORS; i++) {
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
  const importer = element.querySelector("[data-import]");
  importer.id = `import-${slot}`;
  element.querySelector("label").htmlFor = importer.id;
  return element;
}

const EXTENT_NOTES = new Map();

function extentNote(extent) {
  if (EXTENT_NOTES.size === 0) {
    EXTENT_NOTES.set(core.SlotExtent.whole, "");
    EXTENT_NOTES.set(core.SlotExtent.partial, "Partly past the end of the file: the missing bytes read as the starting colors.");
    EXTENT_NOTES.set(core.SlotExtent.none, "Past the end of the file: the starting colors.");
  }
  return EXTENT_NOTES.get(extent);
}

// Brings every slot, the whole-file download and the history up to date.
function refresh(state) {
  const head = currentHead(state);
  const size = Math.max(state.size, head.length);
  for (const element of slotList.children) {
    const slot = Number(element.dataset.slot);
    const colors = core.slot_colors(head, slot);
    const hexes = Array.from({ length: core.SLOT_COLORS }, (_, i) => hexOf(colors.subarray(i * 3, i * 3 + 3)));
    element.querySelectorAll("[data-color]").forEach((swatch, i) => {
      const rgb = colors.subarray(i * 3, i * 3 + 3).join(" ");
      if (swatch.title !== rgb) {
        swatch.title = rgb;
        swatch.style.backgroundColor = hexes[i];
      }
      swatch.setAttribute("aria-label", `slot ${slot}, color ${i}: ${rgb}, ${hexes[i]}`);
      swatch.toggleAttribute("data-duplicate", hexes.indexOf(hexes[i]) !== hexes.lastIndexOf(hexes[i]));
    });
    element.querySelector(".extent").textContent = extentNote(core.slot_extent(size, slot));
    element.querySelector("[data-download]").title = `Download ${isolated(slotFileName(state.file.name, slot))}`;
    const changed = state.edits.has(slot);
    element.toggleAttribute("data-changed", changed);
    element.querySelector("[data-revert]").hidden = !changed;
  }
  saveWhole.hidden = false;
  let label = ["Download ", named(state.file.name)];
  if (state.edits.size > 0) label.push(" with the changes");
  if (hasUnsavedChanges(state)) label.push(" (not downloaded yet)");
  saveWhole.replaceChildren(...nodes(label));
  showHistory(state);
  showSelection(state);
}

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

function slotNames(slots) {
  if (slots.length === 1) return `slot ${slots[0]}`;
  return `slots ${slots.slice(0, -1).join(", ")} and ${slots[slots.length - 1]}`;
}

function ignoredNote(count) {
  return count > 0 ? ` ${count} other ${plural(count, "file was", "files were")} ignored: drop one file at a time.` : "";
}

// Reads what the page keeps of `file`: all of it when it is small, else its
// first bytes (nothing after them is ever needed).
async function readStart(file) {
  const whole = file.size <= WHOLE_READ_BYTES;
  const bytes = new Uint8Array(await (whole ? file : file.slice(0, core.HEAD_BYTES)).arrayBuffer());
  return { bytes, whole };
}

// A file chosen, or dropped anywhere but on a slot (`slot` null), or on a
// slot: a custom-palette file opens; a palette goes into the slot it was
// dropped on, and is refused anywhere else.
async function receiveFile(file, slot, ignored) {
  if (core === null) {
    say("The converter is still loading; try again in a moment.", true);
    return;
  }
  const request = ++lastOpen;
  const state = current;
  say(["Reading ", named(file.name), "…"]);
  let read;
  try {
    read = await readStart(file);
  } catch (error) {
    if (request === lastOpen) say(["Cannot read ", named(file.name), `: ${reason(error)}`], true);
    return;
  }
  if (request !== lastOpen) return;
  if (core.is_palette_file(read.bytes.subarray(0, core.HEAD_BYTES))) {
    if (slot !== null && state !== null && state === current && file.size > MAX_PALETTE_BYTES) {
      say(["Cannot import ", named(file.name), ` into slot ${slot}: at ${byteCount(file.size)} it is too large to be a palette`], true);
    } else if (slot !== null && state !== null && state === current) {
      importBytes(state, slot, file, read.bytes, ignored);
    } else {
      say([named(file.name), " is a palette, not a custom-palette file: drop it on a slot, or use a slot's Import.",
        ignoredNote(ignored)], true);
    }
    return;
  }
  showFile(file, read, ignored);
}

function showFile(file, read, ignored) {
  const previous = current;
  const state = {
    file,
    size: file.size,
    head: read.bytes.slice(0, core.HEAD_BYTES),
    whole: read.whole ? read.bytes : null,
    edits: new Map(),
    undo: [],
    redo: [],
    saved: new Map(),
    selected: null,
    stale: false,
  };
  // The changes to a file that changed on disk carry over when it is chosen again.
  let carried = "";
  if (previous && previous.stale && previous.edits.size > 0 && previous.file.name === file.name) {
    for (const [slot, colors] of previous.edits) applySlotColors(state, slot, colors);
    carried = ` The changes to ${slotNames([...previous.edits.keys()].sort((a, b) => a - b))} are carried over.`;
  }
  show(state);
  say([named(file.name), `: ${byteCount(file.size)}.${extentSummary(file.size)}${carried}${ignoredNote(ignored)}`,
    ...backTo(previous, carried === "")]);
}

// Makes `state` the open file and shows it.
function show(state) {
  current = state;
  slotList.replaceChildren(...Array.from({ length: core.SLOT_COUNT }, (_, slot) => slotElement(state, slot)));
  refresh(state);
  slotList.dataset.file = state.file.name;
}

// A "Back to NAME" control for the status line when `previous`, the file
// just left, holds changes not downloaded: nothing is lost by opening
// another file, and nothing has to be confirmed first.
function backTo(previous, offered) {
  if (!offered || !previous || !hasUnsavedChanges(previous)) return [];
  const back = document.createElement("button");
  back.type = "button";
  back.className = "quiet";
  back.dataset.back = "";
  back.append(...nodes(["Back to ", named(previous.file.name)]));
  back.addEventListener("click", guarded(() => {
    const left = current;
    show(previous);
    say([`Back to `, named(previous.file.name), ", with its changes.", ...backTo(left, true)]);
    const focusable = statusLine.querySelector("[data-back]") || slotList.querySelector("[data-color][tabindex='0']");
    if (focusable) focusable.focus();
  }));
  return [" ", back];
}

function colorRange(first, last) {
  return first === last ? `color ${first}` : `colors ${first} to ${last}`;
}

async function importPalette(state, slot, paletteFile) {
  if (paletteFile.size > MAX_PALETTE_BYTES) {
    say(["Cannot import ", named(paletteFile.name), ` into slot ${slot}: at ${byteCount(paletteFile.size)} it is too large to be a palette`], true);
    return;
  }
  let palette;
  try {
    palette = new Uint8Array(await paletteFile.arrayBuffer());
  } catch (error) {
    say(["Cannot import ", named(paletteFile.name), ` into slot ${slot}: ${reason(error)}`], true);
    return;
  }
  importBytes(state, slot, paletteFile, palette, 0);
}

// Puts the palette file `palette` (the bytes of `paletteFile`) into slot
// `slot` of `state`, when that is still the open file.
function importBytes(state, slot, paletteFile, palette, ignored) {
  if (state !== current) {
    say(["The import of ", named(paletteFile.name), ` into slot ${slot} was dropped: `, named(state.file.name), " is no longer open."]);
    return;
  }
  const done = putPalette(state, slot, palette, ["Cannot import ", named(paletteFile.name), ` into slot ${slot}: `]);
  if (done) say(["Imported ", named(paletteFile.name), ` into slot ${slot}${done}${ignoredNote(ignored)}`]);
}

// Reads the palette file `palette` into slot `slot` as an import does, and
// gives the end of the sentence that tells what it did; when it cannot be
// read, says why after `failure` and gives null.
function putPalette(state, slot, palette, failure) {
  const result = core.import_slot(currentHead(state), slot, palette);
  if (!result.ok) {
    say([...failure, result.error], true);
    return null;
  }
  const changed = changeSlots(state, new Map([[slot, core.slot_colors(result.file, slot)]])).length > 0;
  const colors = core.SLOT_COLORS;
  let detail = ".";
  if (!changed) {
    detail = ": it holds the slot's own colors, so nothing changed.";
  } else if (result.colorsRead < colors) {
    const last = result.colorsRead - 1;
    const kept = result.colorsRead === colors - 1 ? `${colors - 1}` : `${result.colorsRead} to ${colors - 1}`;
    detail = `: ${colorRange(0, last)} replaced, ${kept} kept.`;
  }
  const leftOut = result.colorsLeftOut;
  const leftOutNote = leftOut > 0
    ? ` A slot holds ${colors} colors: the ${leftOut} other ${plural(leftOut, "color", "colors")} after the ${colors}th that ${plural(leftOut, "is", "are")} not black ${plural(leftOut, "was", "were")} left out.`
    : "";
  return detail + leftOutNote;
}

function revertSlot(state, slot, control) {
  changeSlots(state, new Map([[slot, core.slot_colors(state.head, slot)]]));
  // The Revert button hides itself: the slot's Download takes the focus.
  if (document.activeElement === control || document.activeElement === document.body) {
    control.closest("[data-slot]").querySelector("[data-download]").focus();
  }
  say([`Slot ${slot} is back as it is in `, named(state.file.name), "."]);
}

async function downloadWhole(state) {
  if (!state.whole) {
    // A large original is read again for the download: a file changed on
    // disk cannot be, and the download would fail without a word.
    try {
      await state.file.slice(Math.max(0, state.size - 1)).arrayBuffer();
    } catch (error) {
      if (state !== current) return;
      state.stale = true;
      const changed = state.edits.size > 0
        ? ` Every change is kept: choose it again to carry the changes to ${slotNames([...state.edits.keys()].sort((a, b) => a - b))} over to it.`
        : " Choose it again to read it as it is now.";
      say(["Cannot download ", named(state.file.name), `: it changed on disk since it was opened (${reason(error)}).${changed}`], true);
      return;
    }
    if (state !== current) return;
  }
  saveFile(wholeFileName(state.file.name), wholeFileParts(state));
  state.saved = new Map(state.edits);
  refresh(state);
}

function downloadSlot(state, slot) {
  const name = slotFileName(state.file.name, slot);
  const base = name.slice(0, name.length - core.download_suffix(formatChoice.value, slot).length);
  saveFile(name, [core.slot_file(currentHead(state), slot, formatChoice.value, base)]);
}

// One listener for every slot's controls, keyed on their data attributes.
slotList.addEventListener("click", guarded((event) => {
  const control = event.target.closest("[data-download], [data-revert]");
  const element = event.target.closest("[data-slot]");
  if (!control || !element || current === null) return;
  const slot = Number(element.dataset.slot);
  if (control.hasAttribute("data-download")) downloadSlot(current, slot);
  if (control.hasAttribute("data-revert")) revertSlot(current, slot, control);
}));

slotList.addEventListener("change", guarded((event) => {
  const importer = event.target.closest("[data-import]");
  const element = event.target.closest("[data-slot]");
  if (!importer || !element || current === null) return undefined;
  const chosen = importer.files[0];
  importer.value = "";
  return chosen ? importPalette(current, Number(element.dataset.slot), chosen) : undefined;
}));

// The download names follow the format chosen, which stays for every file.
formatChoice.addEventListener("change", guarded(() => current && refresh(current)));

saveWhole.addEventListener("click", guarded(() => (current ? downloadWhole(current) : undefined)));

chooser.addEventListener("change", guarded(() => {
  const chosen = chooser.files[0];
  // Choosing the same file again must read it again: with the value kept,
  // the browser would not report the choice.
  chooser.value = "";
  return chosen ? receiveFile(chosen, null, 0) : undefined;
}));

document.addEventListener("dragover", (event) => {
  event.preventDefault();
  if (event.dataTransfer && event.dataTransfer.types.includes("Files")) document.body.classList.add("dropping");
});
document.addEventListener("dragleave", () => document.body.classList.remove("dropping"));
document.addEventListener("drop", guarded((event) => {
  event.preventDefault();
  document.body.classList.remove("dropping");
  if (dropSwatch(event)) return undefined;
  const files = event.dataTransfer ? [...event.dataTransfer.files] : [];
  if (files.length === 0) {
    say("Nothing to read: drop a file.", true);
    return undefined;
  }
  const element = event.target instanceof Element ? event.target.closest("[data-slot]") : null;
  return receiveFile(files[0], element && current ? Number(element.dataset.slot) : null, files.length - 1);
}));

// A hook for bench/web_timing.py: the whole file's download as a Blob.
window.palconvTiming = {
  wholeFile: () => new Blob(wholeFileParts(current)),
};

// The core's WebAssembly travels inside the page as base64.
function coreWasm() {
  const text = atob(document.getElementById("core-wasm").textContent.trim());
  return Uint8Array.from(text, (c) => c.charCodeAt(0));
}

createPalconvCore({ wasmBinary: coreWasm() }).then(
  (module) => {
    core = module;
    document.body.dataset.ready = "";
  },
  (error) => say(`The converter could not start: ${reason(error)}`, true),
);
