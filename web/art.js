// The art panel: a PNG shown in a slot's colors, or in all 16 at once (the
// sheet), drawn anew with every change to the colors, as the viewer chosen
// in Seen as sees them; the swatch a pixel uses; the selected color's pixels
// blinking; and the recolored art as a download, seen or not; the sheet's tiles numbered, the selected slot's marked; and a
// keyboard cursor over the art's pixels. The core (web/art_view.cpp) reads
// the art and gives every pixel and byte: the page only puts the RGBA
// pixels of the part in view on a canvas that web/art_frame.js scales by a
// whole factor; or, the page opened as palconv.html?whole-canvas, every
// pixel on the canvas, where they changed (web/art_tiles.js).
import { keepInView, layOutArt, showArt, showArtThrough, zoomToFit } from "./art_frame.js";
import {
  artCanvas, artCursor, artDownload, artFind, artFrame, artFrom, artFromLabel, artMakers, artPanel, artPixel,
  artSheet, artSlot, artStatus, artTiles, artVision, artDownloadSeen,
} from "./elements.js";
import { forgetPainted, paintTile } from "./art_tiles.js";
import {
  byteCount, ignoredNote, named, nodes, plural, readFailure, textOf,
} from "./status.js";

/**
 * @typedef {import("./core.js").PalconvCore} PalconvCore
 * @typedef {import("./core.js").ArtView} ArtView
 * @typedef {import("./core.js").Bytes} Bytes
 * @typedef {import("./open_file.js").OpenFile} OpenFile
 * @typedef {import("./status.js").Piece} Piece
 */

const SHEET_COLUMNS = 4; // the sheet's tiles, as the core lays them out
const BLINK_MS = 400; // how long the found color shows each way

/**
 * The art open in the panel.
 * @typedef {Object} Art
 * @property {ArtView} view
 * @property {string} name  the file's name, which the downloads are named after
 * @property {Uint8Array | null} from  art not indexed: the colors of the slot it is drawn in, as they were
 *   when it was opened in them, which make it an index map (a pixel of color k shows color k of any slot,
 *   and follows its edits); null until first drawn, and for indexed art
 * @property {number} fromSlot  the slot `from` was taken from
 * @property {OpenFile | null} fromFile  the file `from` was taken from
 * @property {Bytes} bytes  the art's PNG
 * @property {{bytes: Bytes, name: string}} source  the art as opened, which the art made from it
 *   (web/art_import.js) is made from
 * @property {{slot: number, colors: Uint8Array} | null} madeFor  art made for a slot's colors: the
 *   slot and its colors, in which the art downloads as made, under its own name
 */

/** @type {Art | null} */
let art = null;
let sheetShown = false;
let blinkOff = false; // while finding: the found color shows in its inverse
/** @type {ReturnType<typeof setInterval> | null} */
let blinking = null;
let opens = 0; // only the last art asked for may show
let sheetSide = 0; // the widest and tallest art a sheet takes
/** the selected swatch's slot when the art was last drawn: a new one moves the art to it */
let followed = -1;
/** the pixels of non-indexed art left in their own colors when it was last drawn */
let outsideDrawn = 0;
/** the art's description as last said (its note aside): said again once it changes */
let described = "";
/** said after the art's description until it changes: the files dropped with the art and ignored */
let openNote = "";
/** the keyboard cursor: a pixel of the art, or of the sheet's tiles taken side by side without their gaps */
const cursor = { x: 0, y: 0 };
/** @type {PalconvCore} */
let shownCore;
/** @type {OpenFile | null} the file whose colors the art is drawn in */
let shownFile = null;
/** the part of the art in view, as partOfArt draws it */
const part = document.createElement("canvas");

/**
 * @param {Piece[]} parts
 * @param {boolean} [isError]
 */
export function sayArt(parts, isError = false) {
  artStatus.replaceChildren(...nodes(parts));
  artStatus.classList.toggle("error", isError);
  artStatus.title = artStatus.textContent;
}

/** @param {PalconvCore} core */
export function setUpArt(core) {
  shownCore = core;
  if (!location.search.includes("whole-canvas")) showArtThrough(partOfArt);
  const slots = Array.from({ length: core.SLOT_COUNT }, (_, slot) => slot);
  artSlot.replaceChildren(...slots.map((slot) => new Option(String(slot), String(slot), slot === 0, slot === 0)));
  sheetSide = core.ART_SHEET_LARGEST_SIDE;
  artFrom.replaceChildren(...slots.map((slot) => new Option(String(slot), String(slot), slot === 0, slot === 0)));
  artTiles.replaceChildren(...slots.map((slot) => {
    const tile = document.createElement("div");
    tile.dataset.slot = String(slot);
    tile.append(Object.assign(document.createElement("span"), { textContent: String(slot) }));
    return tile;
  }));
}

/** The slot the art is shown in. */
export function artSlotShown() {
  return Number(artSlot.value);
}

/**
 * The colors of every slot as `file` holds them, or as an empty file shows
 * them when none is open.
 * @param {PalconvCore} core
 * @param {OpenFile | null} file
 * @param {number} slot
 */
export function colorsOf(core, file, slot) {
  return file ? file.colors(slot) : core.slot_colors(new Uint8Array(0), slot);
}

/**
 * The colors non-indexed art is drawn in, null for indexed art: those of
 * the slot chosen as it was when the art was opened in it (or another file
 * opened), so that an edit of the slot recolors the art's pixels of that
 * color rather than leaving them in no color of it.
 * @param {PalconvCore} core
 * @param {OpenFile | null} file
 */
function fromColors(core, file) {
  if (!art || art.view.indexed()) return null;
  const slot = Number(artFrom.value);
  if (art.from === null || art.fromSlot !== slot || art.fromFile !== file) {
    art.from = colorsOf(core, file, slot);
    art.fromSlot = slot;
    art.fromFile = file;
  }
  return art.from;
}

/**
 * Opens `chosen` as the art, when it can be: else says why, and the art
 * shown before stays.
 * @param {PalconvCore} core
 * @param {File} chosen
 * @param {number} [ignored]  the other files dropped with it
 */
export async function openArt(core, chosen, ignored = 0) {
  const request = ++opens;
  const note = ignoredNote(ignored);
  const end = note === "" ? "" : `.${note}`; // a refusal's sentence ends before the note
  if (chosen.size > core.ART_MAX_BYTES) {
    sayArt(["Cannot use ", named(chosen.name), ` as art: at ${byteCount(chosen.size)} it is too large (${byteCount(core.ART_MAX_BYTES)} at most)${end}`], true);
    return null;
  }
  let bytes;
  try {
    bytes = new Uint8Array(await chosen.arrayBuffer());
  } catch (error) {
    if (request === opens) sayArt(["Cannot read ", named(chosen.name), `: ${readFailure(error)}${end}`], true);
    return null;
  }
  if (request !== opens) return null;
  const view = new core.ArtView(bytes);
  const error = view.error();
  if (error !== "") {
    view.delete();
    sayArt(["Cannot use ", named(chosen.name), ` as art: ${error}${end}`], true);
    return null;
  }
  takeArt(view, bytes, chosen.name, { bytes, name: chosen.name }, null, note);
  return art;
}

/**
 * Shows art made from the open art (web/art_import.js), `bytes` a PNG the
 * core made, named `name`, for the slot and colors `madeFor`; `note` said
 * after its description: whether it could be shown.
 * @param {PalconvCore} core
 * @param {Bytes} bytes
 * @param {string} name
 * @param {{slot: number, colors: Uint8Array}} madeFor
 * @param {string} note
 */
export function showMadeArt(core, bytes, name, madeFor, note) {
  if (!art) return false;
  const view = new core.ArtView(bytes);
  if (view.error() !== "") {
    sayArt(["Cannot show ", named(name), `: ${view.error()}`], true);
    view.delete();
    return false;
  }
  takeArt(view, bytes, name, art.source, madeFor, note);
  return true;
}

/** The open art: its PNG, name and whether it is indexed, and the art as opened; null for none. */
export function openArtFile() {
  return art && { bytes: art.bytes, name: art.name, indexed: art.view.indexed(), source: art.source };
}

/**
 * @param {ArtView} view
 * @param {Bytes} bytes
 * @param {string} name
 * @param {{bytes: Bytes, name: string}} source
 * @param {{slot: number, colors: Uint8Array} | null} madeFor
 * @param {string} note
 */
function takeArt(view, bytes, name, source, madeFor, note) {
  if (art) art.view.delete();
  art = { view, name, from: null, fromSlot: -1, fromFile: null, bytes, source, madeFor };
  described = "";
  openNote = note;
  if (sheetShown && !sheetFits()) showSheet(false);
  artFromLabel.hidden = view.indexed();
  artFrame.hidden = false;
  artCanvas.hidden = false;
  cursor.x = 0;
  cursor.y = 0;
  placeCursor();
  artPixel.textContent = "";
  zoomToFit();
  for (const control of [artFind, artSheet, artDownload, artDownloadSeen, ...artMakers]) control.disabled = false;
}

/** Whether the art is small enough for a sheet. */
function sheetFits() {
  return art !== null && art.view.width() <= sheetSide && art.view.height() <= sheetSide;
}

/**
 * What the open art is, as drawn last: [parts, isError].
 * @returns {[Piece[], boolean]}
 */
function description() {
  const { view } = art;
  const size = `${view.width()} × ${view.height()} pixels`;
  if (view.indexed()) return [[named(art.name), `: ${size}, indexed: pixel index i shows color i of the slot.`], false];
  const from = Number(artFrom.value);
  if (view.opaque() > 0 && outsideDrawn === view.opaque()) {
    return [[named(art.name), `: none of its pixels is in slot ${from}'s colors, so it shows in its own; choose the slot it is drawn in.`], true];
  }
  const kept = outsideDrawn > 0
    ? ` ${outsideDrawn} ${plural(outsideDrawn, "pixel is in none of them and keeps its own", "pixels are in none of them and keep their own")}.`
    : "";
  return [[named(art.name), `: ${size}, drawn in slot ${from}'s colors.${kept}`], false];
}

/**
 * Says what the open art is, as drawn last: when it was just opened, when
 * `again`, or when it has changed since it was last said (another file or
 * an edit put other colors in the slot it is drawn in).
 * @param {boolean} [again]
 */
export function describeArt(again = false) {
  if (!art) return;
  const [parts, isError] = description();
  const text = textOf(parts);
  if (text === described && !again) return;
  if (text !== described) openNote = described === "" ? openNote : "";
  described = text;
  sayArt([...parts, openNote], isError);
}

/**
 * The colors of `slot` to draw in: while the found color blinks off, it
 * shows as its inverse.
 * @param {PalconvCore} core
 * @param {OpenFile | null} file
 * @param {number} slot
 */
function drawnColors(core, file, slot) {
  const colors = colorsOf(core, file, slot);
  const found = file && file.selected;
  if (blinking !== null && blinkOff && found && found.slot === slot) {
    for (let c = found.index * 3; c < found.index * 3 + 3; c++) colors[c] = 255 - colors[c];
  }
  return seenColors(core, colors);
}

/**
 * Which of `colors` the art uses (16 bytes, 1 for a color used); null without art.
 * @param {Uint8Array} colors
 */
export function artUsed(colors) {
  return art && art.view.used(colors);
}

/**
 * `colors` as the viewer chosen in "Seen as" sees them.
 * @param {PalconvCore} core
 * @param {Uint8Array} colors
 */
export function seenColors(core, colors) {
  return artVision.value === "normal" ? colors : core.seen_colors(colors, artVision.value);
}

/**
 * The width and height the cursor moves over: the art's, or the sheet's
 * tiles' side by side without their gaps.
 */
function layout() {
  const columns = sheetShown ? SHEET_COLUMNS : 1;
  return { width: art.view.width() * columns, height: art.view.height() * columns };
}

/**
 * Places the sheet's numbered tiles over it (as fractions of the canvas,
 * so that they follow any zoom), and the cursor, kept within the art.
 */
function placeTiles() {
  artTiles.hidden = !sheetShown;
  const width = art.view.width();
  const height = art.view.height();
  for (const tile of /** @type {HTMLElement[]} */ ([...artTiles.children])) {
    const slot = Number(tile.dataset.slot);
    tile.style.left = `${((slot % SHEET_COLUMNS) * (width + 1) * 100) / artCanvas.width}%`;
    tile.style.top = `${(Math.floor(slot / SHEET_COLUMNS) * (height + 1) * 100) / artCanvas.height}%`;
    tile.style.width = `${(width * 100) / artCanvas.width}%`;
    tile.style.height = `${(height * 100) / artCanvas.height}%`;
  }
  const { width: across, height: down } = layout();
  cursor.x = Math.min(cursor.x, across - 1);
  cursor.y = Math.min(cursor.y, down - 1);
  placeCursor();
}

/** The canvas's pixel under the cursor. */
function cursorOnCanvas() {
  if (!sheetShown) return { x: cursor.x, y: cursor.y };
  return {
    x: cursor.x + Math.floor(cursor.x / art.view.width()),
    y: cursor.y + Math.floor(cursor.y / art.view.height()),
  };
}

/** Puts the cursor on its pixel, as fractions of the canvas, so that it follows any zoom. */
function placeCursor() {
  const { x, y } = cursorOnCanvas();
  artCursor.style.left = `${(x * 100) / artCanvas.width}%`;
  artCursor.style.top = `${(y * 100) / artCanvas.height}%`;
  artCursor.style.width = `${100 / artCanvas.width}%`;
  artCursor.style.height = `${100 / artCanvas.height}%`;
}

/**
 * The tiles on the canvas: each one's slot and its place.
 * @param {PalconvCore} core
 */
function tilesShown(core) {
  const slots = sheetShown ? Array.from({ length: core.SLOT_COUNT }, (_, slot) => slot) : [artSlotShown()];
  return slots.map((slot) => ({
    slot,
    left: sheetShown ? (slot % SHEET_COLUMNS) * (art.view.width() + 1) : 0,
    top: sheetShown ? Math.floor(slot / SHEET_COLUMNS) * (art.view.height() + 1) : 0,
  }));
}

/**
 * The canvas's pixels x, y to x + width, y + height, as drawArt draws them
 * (only these), on a canvas of their size.
 * @param {number} x
 * @param {number} y
 * @param {number} width
 * @param {number} height
 */
function partOfArt(x, y, width, height) {
  const { view } = art;
  part.width = width;
  part.height = height;
  for (const { slot, left, top } of tilesShown(shownCore)) {
    const [from, to] = [Math.max(x, left), Math.max(y, top)];
    const across = Math.min(x + width, left + view.width()) - from;
    const down = Math.min(y + height, top + view.height()) - to;
    if (across > 0 && down > 0) {
      const drawn = view.part(drawnColors(shownCore, shownFile, slot), fromColors(shownCore, shownFile),
        from - left, to - top, across, down);
      const pixels = new Uint8ClampedArray(drawn.pixels.buffer, drawn.pixels.byteOffset, drawn.pixels.length);
      part.getContext("2d").putImageData(new ImageData(pixels, across, down), from - x, to - y);
      outsideDrawn = drawn.outside;
    }
  }
  return part;
}

/**
 * Draws the art in the colors of `file` (the starting colors when none is
 * open): in the slot of the selected swatch, or the slot chosen, or in
 * every slot. `slots` are those that changed (every one when null); the
 * art is drawn again only when it shows one of them.
 * @param {PalconvCore} core
 * @param {OpenFile | null} file
 * @param {number[] | null} [slots]
 */
export function drawArt(core, file, slots = null) {
  if (!art) return;
  shownFile = file;
  const selected = file && file.selected;
  let movedTo = false;
  const selectedSlot = selected ? selected.slot : -1;
  if (selectedSlot !== followed) {
    followed = selectedSlot;
    if (selected && selected.slot !== artSlotShown()) {
      artSlot.value = String(selected.slot);
      movedTo = true;
    }
  }
  const shown = artSlotShown();
  [...artTiles.children].forEach((tile, slot) => tile.toggleAttribute("data-selected", slot === shown));
  const from = art.view.indexed() ? null : Number(artFrom.value);
  if (!movedTo && slots !== null && !sheetShown && !slots.includes(shown) && !(from !== null && slots.includes(from))
    && blinking === null) {
    return;
  }
  const { view } = art;
  if (view.set_vision(artVision.value)) forgetPainted();
  const width = view.width();
  const height = view.height();
  const fromRgb = fromColors(core, file);
  const canvasWidth = sheetShown ? width * SHEET_COLUMNS + SHEET_COLUMNS - 1 : width;
  const canvasHeight = sheetShown ? height * SHEET_COLUMNS + SHEET_COLUMNS - 1 : height;
  if (artCanvas.width !== canvasWidth || artCanvas.height !== canvasHeight) {
    artCanvas.width = canvasWidth;
    artCanvas.height = canvasHeight;
    placeTiles();
    layOutArt();
  }
  for (const { slot, left, top } of showArt() ? [] : tilesShown(core)) {
    const outside = paintTile(artCanvas, view, sheetShown ? slot : 0, left, top, drawnColors(core, file, slot), fromRgb);
    if (outside !== null) outsideDrawn = outside;
  }
  const where = sheetShown ? "all 16 slots" : `slot ${shown}`;
  artCanvas.setAttribute("aria-label", `${art.name} in ${where}`);
  artDownload.textContent = `Download ${downloadName(core, file)}`;
  artDownloadSeen.hidden = artVision.value === "normal";
  describeArt(movedTo);
}

/**
 * The name of the art's download in the view shown: ARTBASE-N.png, or
 * ARTBASE-slots.png for the sheet, as palslots names them.
 * @param {PalconvCore} core
 * @param {OpenFile | null} file
 */
function downloadName(core, file) {
  return madeShown(core, file) ? art.name : recoloredName(core);
}

/**
 * The name palslots gives the art recolored in the view shown.
 * @param {PalconvCore} core
 */
function recoloredName(core) {
  const suffix = sheetShown ? "-slots.png" : `-${artSlotShown()}.png`;
  return core.download_name(core.base_name(art.name), suffix);
}

/**
 * The art's download in the view shown, as palslots recolor or sheet
 * writes it (with --vision, `seen`): {name, bytes}, or null after saying why there is none.
 * @param {PalconvCore} core
 * @param {OpenFile | null} file
 * @param {boolean} [seen]  as the viewer chosen in "Seen as" sees it
 */
export function artDownloadFile(core, file, seen = false) {
  if (!art) return null;
  const view = seen ? artVision.value : "";
  if (!seen && madeShown(core, file)) return { name: art.name, bytes: art.bytes };
  const from = fromColors(core, file);
  let made;
  if (sheetShown) {
    const all = new Uint8Array(core.SLOT_COUNT * core.SLOT_COLORS * 3);
    for (let slot = 0; slot < core.SLOT_COUNT; slot++) all.set(colorsOf(core, file, slot), slot * core.SLOT_COLORS * 3);
    made = art.view.sheet(all, from, view);
  } else {
    made = art.view.recolored(colorsOf(core, file, artSlotShown()), from, view);
  }
  if (!made.ok) {
    sayArt(["Cannot download ", named(art.name), ` recolored: ${made.error}`], true);
    return null;
  }
  return { name: seen ? recoloredName(core) : downloadName(core, file), bytes: made.bytes };
}

/**
 * Whether the art was made for the slot shown, and shows in the colors it
 * was made for: its download is then the art as made.
 * @param {PalconvCore} core
 * @param {OpenFile | null} file
 */
function madeShown(core, file) {
  const made = art.madeFor;
  if (made === null || sheetShown || made.slot !== artSlotShown()) return false;
  const colors = colorsOf(core, file, made.slot);
  return colors.every((byte, i) => byte === made.colors[i]);
}

/**
 * Switches between the art in one slot and the sheet.
 * @param {boolean} on
 */
export function showSheet(on) {
  sheetShown = on;
  artSheet.setAttribute("aria-pressed", String(on));
}

/** Whether the sheet is shown. */
export function sheetIsShown() {
  return sheetShown;
}

/**
 * Switches to the sheet or back, when the art fits one; else says why not.
 */
export function toggleSheet() {
  if (!art) return false;
  if (!sheetShown && !sheetFits()) {
    sayArt([named(art.name), `: at ${art.view.width()} × ${art.view.height()} pixels it is too large for a sheet (${sheetSide} × ${sheetSide} at most).`], true);
    return false;
  }
  showSheet(!sheetShown);
  return true;
}

/**
 * The art's pixel at x, y of the canvas: its slot (the tile's, in the
 * sheet), its place in the art, and the color index it shows there (-1
 * for none: a transparent pixel or a color in no slot); null in a gap
 * between tiles or past the canvas.
 * @param {PalconvCore} core
 * @param {OpenFile | null} file
 * @param {number} x
 * @param {number} y
 */
function pixelAt(core, file, x, y) {
  const width = art.view.width();
  const height = art.view.height();
  const column = sheetShown ? Math.floor(x / (width + 1)) : 0;
  const row = sheetShown ? Math.floor(y / (height + 1)) : 0;
  const tileX = x - column * (width + 1);
  const tileY = y - row * (height + 1);
  if (column >= SHEET_COLUMNS || row >= SHEET_COLUMNS || tileX < 0 || tileX >= width || tileY < 0 || tileY >= height) {
    return null;
  }
  const slot = sheetShown ? row * SHEET_COLUMNS + column : artSlotShown();
  return { slot, x: tileX, y: tileY, column, row, index: art.view.index_at(tileX, tileY, fromColors(core, file)) };
}

/**
 * @param {{slot: number, index: number} | null} pixel
 * @returns {import("./open_file.js").ColorAt | null}
 */
function colorOf(pixel) {
  return pixel && pixel.index >= 0 ? { slot: pixel.slot, index: pixel.index } : null;
}

/**
 * Says which pixel the cursor is on, and what it shows.
 * @param {PalconvCore} core
 * @param {OpenFile | null} file
 */
function sayCursor(core, file) {
  const on = cursorOnCanvas();
  const pixel = pixelAt(core, file, on.x, on.y);
  const shows = pixel.index >= 0 ? `color ${pixel.index}` : "none of its colors";
  artPixel.textContent = `x ${pixel.x}, y ${pixel.y}: slot ${pixel.slot}, ${shows}`;
  artPixel.classList.remove("gone");
}

/**
 * The slot and color index of the art's pixel under a click at `event`,
 * or null for none (a gap between tiles, a transparent pixel, a color in
 * no slot). The cursor moves to the pixel.
 * @param {PalconvCore} core
 * @param {OpenFile | null} file
 * @param {MouseEvent} event
 */
export function artColorAt(core, file, event) {
  if (!art) return null;
  const box = artCanvas.getBoundingClientRect();
  const x = Math.floor(((event.clientX - box.left) / box.width) * artCanvas.width);
  const y = Math.floor(((event.clientY - box.top) / box.height) * artCanvas.height);
  const pixel = pixelAt(core, file, x, y);
  if (pixel) {
    cursor.x = pixel.column * art.view.width() + pixel.x;
    cursor.y = pixel.row * art.view.height() + pixel.y;
    placeCursor();
    sayCursor(core, file);
  }
  return colorOf(pixel);
}

/** @type {Record<string, [number, number]>} */
const CURSOR_STEPS = { ArrowLeft: [-1, 0], ArrowRight: [1, 0], ArrowUp: [0, -1], ArrowDown: [0, 1] };

// The cursor shows only while the art has the focus, and what it said goes with it (its
// line stays, so that nothing below moves under a pointer on its way to a click).
artCanvas.addEventListener("blur", () => {
  artPixel.classList.add("gone");
});

/**
 * The arrow keys on the art move its cursor a pixel, and say where it is:
 * whether `event` was one of them.
 * @param {PalconvCore} core
 * @param {OpenFile | null} file
 * @param {KeyboardEvent} event
 */
export function moveArtCursor(core, file, event) {
  const step = CURSOR_STEPS[event.key];
  if (!art || !step || event.ctrlKey || event.metaKey || event.altKey) return false;
  event.preventDefault();
  const { width, height } = layout();
  cursor.x = Math.max(0, Math.min(width - 1, cursor.x + step[0]));
  cursor.y = Math.max(0, Math.min(height - 1, cursor.y + step[1]));
  placeCursor();
  keepInView(artCursor.getBoundingClientRect());
  sayCursor(core, file);
  return true;
}

/**
 * The slot and color index of the pixel under the cursor, or null for none.
 * @param {PalconvCore} core
 * @param {OpenFile | null} file
 */
export function artColorAtCursor(core, file) {
  if (!art) return null;
  const on = cursorOnCanvas();
  return colorOf(pixelAt(core, file, on.x, on.y));
}

/**
 * Starts or stops the selected color's pixels blinking.
 * @param {() => void} redraw  draws the art again
 */
export function toggleFind(redraw) {
  if (blinking !== null) {
    clearInterval(blinking);
    blinking = null;
    blinkOff = false;
    artFind.setAttribute("aria-pressed", "false");
    redraw();
    return;
  }
  artFind.setAttribute("aria-pressed", "true");
  blinkOff = true;
  blinking = setInterval(() => {
    blinkOff = !blinkOff;
    redraw();
  }, BLINK_MS);
  redraw();
}

/** Whether `target` lies in the art panel. */
export function inArtPanel(/** @type {EventTarget | null} */ target) {
  return target instanceof Node && artPanel.contains(target);
}
