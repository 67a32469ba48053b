// A slot's colors copied, to be pasted into another slot, and shared as a
// link to this page that carries them in its fragment (#colors=rrggbb,...).
// The fragment never leaves the browser: the page reads it itself, and its
// policy forbids every connection.
import { copiedFrom, copiedPanel, copiedSwatches, linkField, linkPanel } from "./elements.js";
import { putColors } from "./editor.js";
import { named, nodes, say } from "./status.js";

/**
 * @typedef {import("./open_file.js").OpenFile} OpenFile
 * @typedef {import("./core.js").PalconvCore} PalconvCore
 * @typedef {import("./status.js").Piece} Piece
 */

const LINK_KEY = "#colors=";

/**
 * The colors a slot's Paste puts in, and where they come from ("slot 3 of
 * NAME", "the link"); null when none was copied.
 * @type {{colors: Uint8Array, source: Piece[]} | null}
 */
let held = null;

/**
 * @param {PalconvCore} core
 * @param {Uint8Array} colors
 * @param {Piece[]} source
 */
function hold(core, colors, source) {
  held = { colors, source };
  const codes = core.hex_codes(colors);
  copiedFrom.replaceChildren(...nodes(["From ", ...source, "."]));
  copiedSwatches.setAttribute("aria-label", `${codes.length} colors: ${codes.join(", ")}`);
  copiedSwatches.replaceChildren(...codes.map((code) => {
    const swatch = document.createElement("span");
    swatch.style.backgroundColor = code;
    return swatch;
  }));
  copiedPanel.hidden = false;
}

/** True when a slot's Paste has copied colors to put in. */
export function holdsColors() {
  return held !== null;
}

export function forget() {
  held = null;
  copiedPanel.hidden = true;
  say("The copied colors are forgotten: a slot's Paste reads the clipboard again.");
}

/**
 * Copies slot `slot`'s 16 colors: a slot's Paste puts them in, and the
 * clipboard gets their hex codes, for other programs.
 * @param {OpenFile} file
 * @param {number} slot
 */
export async function copySlot(file, slot) {
  const colors = file.colors(slot);
  hold(file.core, colors, [`slot ${slot} of `, named(file.file.name)]);
  const done = `Copied the colors of slot ${slot}: a slot's Paste puts them into it.`;
  try {
    await navigator.clipboard.writeText(file.core.hex_codes(colors).join(" "));
    say(`${done} Their hex codes are on the clipboard too.`);
  } catch (error) {
    say(done);
  }
}

/**
 * Puts the copied colors into slot `slot` of `file`, as one change.
 * @param {OpenFile} file
 * @param {number} slot
 */
export function pasteCopied(file, slot) {
  say(["Pasted the colors of ", ...held.source, ` into slot ${slot}`, ...putColors(file, slot, held.colors)]);
}

/**
 * The link to this page that shows `colors`, ready to paste.
 * @param {PalconvCore} core
 * @param {Uint8Array} colors
 */
function linkTo(core, colors) {
  const codes = core.hex_codes(colors).map((code) => code.slice(1));
  return `${location.href.split("#")[0]}${LINK_KEY}${codes.join(",")}`;
}

/**
 * Puts a link to slot `slot`'s colors on the clipboard; where the browser
 * does not let it, shows the link selected, to be copied by the keyboard.
 * @param {OpenFile} file
 * @param {number} slot
 */
export async function shareSlot(file, slot) {
  const link = linkTo(file.core, file.colors(slot));
  try {
    await navigator.clipboard.writeText(link);
    linkPanel.hidden = true;
    say(`Copied a link to the colors of slot ${slot}: this page, opened by it, shows them ready to paste.`);
  } catch (error) {
    linkPanel.hidden = false;
    linkField.value = link;
    linkField.focus();
    linkField.select();
    say(`Press Ctrl+C (⌘C on a Mac) to copy the link to the colors of slot ${slot}: it is selected below.`);
  }
}

/**
 * Reads the colors of the page's own link, when it carries them: they are
 * then the copied colors. Says what it found.
 * @param {PalconvCore} core
 * @param {boolean} fileOpen  whether a file is open to paste them into
 */
export function readLink(core, fileOpen) {
  if (!location.hash.startsWith(LINK_KEY)) return;
  let text = location.hash.slice(LINK_KEY.length);
  try {
    text = decodeURIComponent(text);
  } catch (error) {
    // Left as it is: the codes below name what is wrong.
  }
  const codes = text.split(",");
  const colors = codes.map((code) => core.hex_color(code));
  const bad = colors.indexOf(null);
  if (codes.length !== core.SLOT_COLORS || bad >= 0) {
    const what = bad >= 0 ? `"${codes[bad]}" is not a hex color (rrggbb)`
      : `it holds ${codes.length} colors, not ${core.SLOT_COLORS}`;
    say(`The colors of this page's link cannot be read: ${what}.`, true);
    return;
  }
  const rgb = new Uint8Array(core.SLOT_COLORS * 3);
  colors.forEach((color, i) => rgb.set(color, i * 3));
  hold(core, rgb, ["the link"]);
  say(`The link holds ${core.SLOT_COLORS} colors: ${fileOpen ? "" : "open a file, then "}press a slot's Paste to put them in.`);
}
