// Art and colors made from the open art by the core, as palslots makes them:
// the art indexed to the slot shown (palslots remap, web/art_remap.cpp),
// shown and downloaded as made.
import { artSlotShown, colorsOf, openArtFile, sayArt, showMadeArt } from "./art.js";
import { artDither } from "./elements.js";
import { named, plural } from "./status.js";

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
  const made = core.remapped_art(source.bytes, colors, artDither.value, -1);
  if (!made.ok) {
    sayArt(["Cannot index ", named(source.name), ` to slot ${slot}: ${made.error}`], true);
    return false;
  }
  const name = core.download_name(core.base_name(source.name), `-indexed-${slot}.png`);
  const translucent = made.translucent > 0
    ? ` ${made.translucent} ${plural(made.translucent, "pixel", "pixels")} of alpha below 128 took the nearest color as if opaque.`
    : "";
  const how = artDither.value === "none" ? "without dithering" : `dithered by ${artDither.value}`;
  return showMadeArt(core, made.bytes, name, { slot, colors },
    ` Made from ${source.name} in slot ${slot}'s colors, ${how}.${translucent}${note}`);
}
