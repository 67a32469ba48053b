// Art and colors made from the open art by the core, as palslots makes them:
// the art indexed to the slot shown (palslots remap, web/art_remap.cpp),
// shown and downloaded as made; and a slot's colors made from the art
// (palslots quantize, web/art_quantize.cpp), or learned from a recolored
// copy of the open indexed art (palslots learn, web/art_learn.cpp), as one
// step.
import { artSlotShown, colorsOf, openArtFile, sayArt, showMadeArt } from "./art.js";
import { artDither, artMakeToggle, artPanel, artSlot, artTransparent } from "./elements.js";
import { byteCount, colorRange, named, plural, readFailure, say } from "./status.js";
import { selectedSlot, showChange } from "./view.js";

/**
 * @typedef {import("./core.js").PalconvCore} PalconvCore
 * @typedef {import("./open_file.js").OpenFile} OpenFile
 */

/**
 * Shows the art as opened indexed to `slot` of `file`, dithered as chosen,
 * as palslots remap writes it: whether it could be. `note` is said after
 * what was done.
 * @param {PalconvCore} core
 * @param {OpenFile | null} file
 * @param {number} slot
 * @param {string} [note]
 */
export function remapArt(core, file, slot = artSlotShown(), note = "") {
  const open = openArtFile();
  if (!open) return false;
  const { source } = open;
  const colors = colorsOf(core, file, slot);
  const made = core.remapped_art(source.bytes, colors, artDither.value, Number(artTransparent.value));
  if (!made.ok) {
    sayArt(["Cannot index ", named(source.name), ` to slot ${slot}: ${made.error}`], true);
    return false;
  }
  const name = core.download_name(core.base_name(source.name), `-indexed-${slot}.png`);
  const translucent = made.translucent > 0
    ? ` ${made.translucent} ${plural(made.translucent, "pixel", "pixels")} of alpha below 128 took the nearest color as if opaque (a transparent index makes ${plural(made.translucent, "it", "them")} transparent).`
    : "";
  const how = (artDither.value === "none" ? "without dithering" : `dithered by ${artDither.value}`)
    + (artTransparent.value === "-1" ? "" : `, index ${artTransparent.value} transparent`);
  return showMadeArt(core, made.bytes, name, { slot, colors },
    ` Made from ${source.name} in slot ${slot}'s colors, ${how}.${translucent}${note}`);
}

/**
 * `x` with two decimals as palslots prints it (printf's "%.2f", which
 * std::to_chars follows): the nearest, and of two as near the even one,
 * where toFixed takes the larger. Only a multiple of 1/8 lies half way.
 * @param {number} x
 */
export function twoDecimals(x) {
  const hundredths = x * 100;
  const below = Math.floor(hundredths);
  if (Number.isInteger(x * 8) && hundredths - below === 0.5) return ((below + (below % 2)) / 100).toFixed(2);
  return x.toFixed(2);
}

/**
 * The selected range of colors, or the whole selected slot: what a palette
 * made from the art fills.
 * @param {OpenFile} file
 */
function filledRange(file) {
  const range = file.selectedRange();
  if (range !== null && range.first !== range.last) return range;
  return { slot: selectedSlot(file), first: 0, last: file.core.SLOT_COLORS - 1 };
}

/**
 * Fills the selected slot, or the selected range of its colors, with a
 * palette made from the art as opened, as one step, and shows the art
 * indexed to the slot's new colors: as palslots quantize makes them, with
 * its figure.
 * @param {PalconvCore} core
 * @param {OpenFile | null} file
 */
export function quantizeArt(core, file) {
  const open = openArtFile();
  if (!open) return false;
  if (!file) {
    say("Choose a palette file to make a slot's colors from the art.", true);
    return false;
  }
  const { slot, first: start, last } = filledRange(file);
  const clear = Number(artTransparent.value);
  // Art with pixels of alpha below 128 keeps the range's first color A for
  // them: its palette fills the others and the art shows with A transparent
  // (unless a transparent index outside the range is chosen: it keeps that).
  const keep = last > start && !(clear > -1 && (clear < start || clear > last))
    && core.remapped_art(open.source.bytes, file.colors(slot), "none", -1).translucent > 0;
  const first = keep ? start + 1 : start;
  const made = core.quantized_art(open.source.bytes, last - first + 1);
  if (!made.ok) {
    sayArt(["Cannot make a palette from ", named(open.source.name), `: ${made.error}`], true);
    return false;
  }
  const colors = file.colors(slot);
  colors.set(made.colors, first * 3);
  showChange(file, file.change(new Map([[slot, colors]])));
  const count = last - first + 1;
  const which = count === core.SLOT_COLORS ? `Slot ${slot}` : `Slot ${slot}, ${colorRange(first, last)}`;
  const figure = `mean error ${twoDecimals(made.meanError)}`;
  const kept = keep ? `; color ${start} kept for the art's transparent pixels` : "";
  say([`${which}: ${count} ${plural(count, "color", "colors")} from `, named(open.source.name), `, ${figure}${kept}.`]);
  artSlot.value = String(slot);
  if (keep) artTransparent.value = String(start);
  return remapArt(core, file, slot, ` Its palette: ${figure}.`);
}

/**
 * Fills the slot the art is shown in with the colors `chosen`, a recolored
 * copy of the open indexed art, shows it has, as one step: as palslots
 * learn gives them.
 * @param {PalconvCore} core
 * @param {OpenFile | null} file
 * @param {File} chosen
 */
export async function learnFrom(core, file, chosen) {
  const open = openArtFile();
  if (!open) return false;
  if (!file) {
    say("Choose a palette file to learn a slot's colors into.", true);
    return false;
  }
  if (chosen.size > core.ART_MAX_BYTES) {
    say(["Cannot learn from ", named(chosen.name), `: at ${byteCount(chosen.size)} it is too large (${byteCount(core.ART_MAX_BYTES)} at most).`], true);
    return false;
  }
  let recolor;
  try {
    recolor = new Uint8Array(await chosen.arrayBuffer());
  } catch (error) {
    say(["Cannot read ", named(chosen.name), `: ${readFailure(error)}`], true);
    return false;
  }
  if (!file.isOpen || openArtFile() === null || openArtFile().bytes !== open.bytes) return false;
  const slot = artSlotShown();
  const learned = core.learned_slot(open.bytes, recolor, file.colors(slot));
  if (!learned.ok) {
    say(["Cannot learn slot ", `${slot} from `, named(learned.recolorFailed ? chosen.name : open.name), `: ${learned.error}`], true);
    return false;
  }
  const change = file.change(new Map([[slot, learned.colors]]));
  showChange(file, change);
  const notes = [];
  if (learned.outside > 0) {
    notes.push(` ${learned.outside} ${plural(learned.outside, "pixel", "pixels")} of palette entries 16 and above, which no slot color shows, taught nothing.`);
  }
  if (learned.disagreeing > 0) {
    notes.push(` ${learned.disagreeing} ${plural(learned.disagreeing, "pixel", "pixels")} of another color than the one most pixels of ${plural(learned.disagreeing, "its", "their")} index have, which the slot took.`);
  }
  say(change.slots.length > 0
    ? [`Slot ${slot} learned from `, named(chosen.name), `, a recolor of `, named(open.name), ".", ...notes]
    : [`Slot ${slot} already shows `, named(open.name), " as ", named(chosen.name), " does: nothing changed.", ...notes]);
  return true;
}

/**
 * The choice of a transparent index: none, or one of the slot's colors.
 * @param {PalconvCore} core
 */
export function setUpMakers(core) {
  for (let index = 0; index < core.SLOT_COLORS; index++) artTransparent.append(new Option(String(index), String(index)));
}

/** Shows or hides the line of these actions where it is not always shown (a phone held upright). */
export function toggleMakers() {
  const open = artMakeToggle.getAttribute("aria-expanded") !== "true";
  artMakeToggle.setAttribute("aria-expanded", String(open));
  artPanel.toggleAttribute("data-make-open", open);
}
