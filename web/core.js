// The core, as the page calls it: the bindings of web/*.cpp (their types
// below) over the WebAssembly that the page carries inside itself, started
// without fetching anything.

/**
 * Bytes the core gives, each array its own.
 * @typedef {Uint8Array<ArrayBuffer>} Bytes
 *
 * The core, as createPalconvCore gives it.
 * @typedef {Object} PalconvCore
 * @property {number} SLOT_COUNT   slots in a custom-palette file
 * @property {number} SLOT_COLORS  colors in a slot
 * @property {number} HEAD_BYTES   the bytes at the start of a file that hold every slot
 * @property {number} PALETTE_MAX_BYTES  the largest palette file the core reads
 * @property {{whole: SlotExtent, partial: SlotExtent, none: SlotExtent}} SlotExtent
 * @property {function(number, number): SlotExtent} slot_extent
 *   (file size, slot): how much of the slot the file holds
 * @property {function(Uint8Array, number): Bytes} slot_colors
 *   (first bytes, slot): the slot's colors as palconv shows them, red, green and blue each
 * @property {function(Uint8Array): string[]} hex_codes
 *   (colors, red, green and blue each): their hex codes, "#rrggbb"
 * @property {function(): FormatChoice[]} format_choices
 *   every format a slot downloads in, the default first
 * @property {function(Uint8Array, number, string, string): Bytes} slot_file
 *   (first bytes, slot, format, base name): the slot's file in a format of
 *   format_choices ("pal", "gpl", ..., "png-32"); "pal" is what palconv writes
 * @property {function(string): string} base_name
 *   (file name): the name without its last extension
 * @property {function(string, number): string} download_suffix
 *   (format, slot): what follows the base in the download's name, "-3.gpl"
 * @property {number} MAX_DOWNLOAD_NAME_BYTES  the most UTF-8 bytes of a download's name,
 *   leaving the browser room for its own suffix
 * @property {function(string, string): string} download_name
 *   (base, suffix): base + suffix, the base cut a whole character at a time to fit
 * @property {function(Uint8Array, Uint8Array, Uint8Array): Bytes} apply_edits
 *   (first bytes, slots, their colors one slot after another): the first
 *   bytes with each slot holding its colors, a slot given the colors it
 *   shows keeping its bytes
 * @property {function(Uint8Array, number, Uint8Array): ImportResult} import_slot
 *   (first bytes, slot, palette file in any format): the palette read into the slot
 * @property {function(Uint8Array, number, Uint8Array): Bytes} store_colors
 *   (first bytes, slot, colors as slot_colors gives them): the new first bytes
 * @property {function(Uint8Array): boolean} is_palette_file
 *   (a file's first bytes): true when they open with a palette format's signature
 * @property {function(Uint8Array, number, Uint8Array): ImportResult} paste_slot
 *   (first bytes, slot, pasted text as UTF-8): hex codes in a row, or a
 *   palette file's text, read into the slot
 * @property {function(string): Bytes} hex_color
 *   (a hex code as typed): its red, green and blue, or null when it is none
 * @property {number} RAMP_MIN_COLORS  the fewest colors a ramp takes: its two ends and one between
 * @property {function(Uint8Array, number, number, number, number, number): Bytes} adjusted_colors
 *   (a slot's colors, first, last, hue degrees, chroma factor, lightness factor): the
 *   colors with first to last turned and scaled in OKLCH, brought into sRGB by chroma
 *   alone; null for no range or no such adjustment
 * @property {function(Uint8Array, number, number): Bytes} ramped_colors
 *   (a slot's colors, first, last): the colors between first and last an even ramp
 *   in Oklab between them; null for a range of fewer than RAMP_MIN_COLORS
 * @property {function(Uint8Array, string): Bytes} seen_colors
 *   (colors, view): the colors as the view of that name sees them ("protan", ...), the same for any other
 * @property {function(number, Uint8Array, Uint8Array | null): {kind: string, colors: number[], vision: string, distance: number | null}[]} slot_findings
 *   (slot, its colors, the colors the art uses or null): what palslots check finds in the slot
 * @property {function(Uint8Array): number[][]} slot_curves
 *   (colors): each color's Oklab [lightness, chroma, hue degrees]
 * @property {number} ART_MAX_BYTES  the largest art file the core reads, as palslots does
 * @property {number} ART_SHEET_LARGEST_SIDE  the widest and tallest art a sheet takes
 * @property {new (art: Uint8Array) => ArtView} ArtView
 *   a PNG read as art (web/art_view.cpp); its error() is "" when it can be used
 * @property {function(Uint8Array, Uint8Array, string, number): RemapResult} remapped_art
 *   (art, a slot's colors, dither, transparent index or -1): the bytes palslots remap writes (web/art_remap.cpp)
 * @property {function(Uint8Array, Uint8Array, Uint8Array): LearnResult} learned_slot
 *   (sprite, recolor, the slot's colors): the colors palslots learn gives the slot (web/art_learn.cpp)
 * @property {function(Uint8Array, number): QuantizeResult} quantized_art
 *   (art, count): the colors palslots quantize makes from the art (web/art_quantize.cpp)
 * Every function that takes a slot gives null for one that is not a slot.
 *
 * One of core.SlotExtent's values.
 * @typedef {{value: number}} SlotExtent
 *
 * @typedef {Object} FormatChoice
 * @property {string} value  the format's short name, as slot_file takes it
 * @property {string} label  what the page's list of formats shows
 *
 * Art read once, drawn in any slot. Colors are given as slot_colors gives
 * them; `from` is the slot non-indexed art is drawn in, null for indexed art.
 * @typedef {Object} ArtView
 * @property {function(): string} error  why the art cannot be used; "" when it can
 * @property {function(): boolean} indexed
 * @property {function(): number} width
 * @property {function(): number} height
 * @property {function(): number} opaque  pixels that are not fully transparent
 * @property {function(Uint8Array, Uint8Array | null, Uint8Array | null): ArtPaint} paint
 *   (colors, from, shown): the art's RGBA pixels in the colors, where they differ from `shown`
 * @property {function(Uint8Array, Uint8Array | null, number, number, number, number): {pixels: Bytes, outside: number}} part
 *   (colors, from, x, y, width, height): those pixels of that part of the art, as paint gives them
 * @property {function(string): boolean} set_vision
 *   (view): the viewer ("normal", "protan", ...) who sees the pixels left in their own colors; true when that changed
 * @property {function(Uint8Array): Bytes} used
 *   (colors): which of the 16 colors the art uses, 1 a color used, as palslots check counts them
 * @property {function(number, number, Uint8Array | null): number} index_at
 *   (x, y, from): the slot color index the pixel shows, -1 for none
 * @property {function(Uint8Array, Uint8Array | null, string): ArtResult} recolored
 *   (colors, from, view): the bytes palslots recolor writes, with --vision view for a view's name
 * @property {function(Uint8Array, Uint8Array | null, string): ArtResult} sheet
 *   (every slot's colors one after another, from, view): the bytes palslots sheet writes
 * @property {function(): void} delete  frees it
 *
 * @typedef {Object} ArtPaint
 * @property {Bytes} pixels  the art's RGBA pixels: a view of the core's memory, good until its next call
 * @property {number} x  the rectangle of the pixels whose color differs from theirs in `shown`
 *   (every pixel when it is null); width 0 for none
 * @property {number} y
 * @property {number} width
 * @property {number} height
 * @property {number} outside  pixels left in the art's own colors
 *
 * @typedef {Object} LearnResult
 * @property {boolean} ok
 * @property {string} error   why there is none when not
 * @property {boolean} recolorFailed  the error is the recolor's, not the sprite's
 * @property {Bytes} [colors]  the slot's colors as learned, when ok
 * @property {number} disagreeing  pixels that told another color than their index's
 * @property {number} outside  the sprite's pixels of palette entries 16 and above
 *
 * @typedef {Object} QuantizeResult
 * @property {boolean} ok
 * @property {string} error   why there is none when not
 * @property {Bytes} [colors]  the colors, dark to light, red, green and blue bytes each, when ok
 * @property {number} [meanError]  the mean Oklab error times 100
 *
 * @typedef {Object} RemapResult
 * @property {boolean} ok
 * @property {string} error   why there is none when not
 * @property {number} translucent  pixels of alpha below 128 indexed by their color
 * @property {Bytes} [bytes]  the indexed PNG when ok
 *
 * @typedef {Object} ArtResult
 * @property {boolean} ok
 * @property {string} error   why there is none when not
 * @property {number} outside  pixels (of a tile) left in the art's own colors
 * @property {Bytes} bytes  the PNG, when ok
 *
 * @typedef {Object} ImportResult
 * @property {boolean} ok          the palette was read
 * @property {string} error        what is wrong with it when not
 * @property {Bytes} file     the new first bytes
 * @property {number} colorsRead   colors the palette holds
 * @property {number} colorsLeftOut  colors after the slot's last that are not black
 * @property {string} warning      what the reader noticed but read all the same, or ""
 */

/**
 * The factory of core.js, which the page's first script defines.
 * @typedef {function({wasmBinary: Uint8Array}): Promise<PalconvCore>} CoreFactory
 */

// The core's WebAssembly and the bundled example travel inside the page
// deflated, in base 85: each 4 bytes are 5 of these digits, the first the
// highest; the last 1 to 3 bytes are 2 to 4 digits, the group's missing
// ones standing for the highest, "~" (web/assemble_page.py writes them).
const DIGITS = "!#()*+,-./0123456789:;=?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[]^_abcdefghijklmnopqrstuvwxyz{|}~";

/**
 * The bytes a data block's base-85 text stands for.
 * @param {string} text
 * @returns {Uint8Array<ArrayBuffer>}
 */
export function decodedBase85(text) {
  const bytes = new Uint8Array((text.length * 4) / 5);
  const digit = new Uint8Array(128);
  for (let d = 0; d < 85; d++) digit[DIGITS.charCodeAt(d)] = d;
  for (let i = 0, j = 0; i < text.length; i += 5) {
    let value = 0;
    for (let k = i; k < i + 5; k++) value = value * 85 + (k < text.length ? digit[text.charCodeAt(k)] : 84);
    // (the last group's bytes past the end are dropped: a typed array takes none)
    for (let shift = 24; shift >= 0; shift -= 8) bytes[j++] = value >>> shift;
  }
  return bytes;
}

// Every current browser has DecompressionStream; eslint's list of globals does not yet.
/* global DecompressionStream */
/**
 * The bytes a data block of the page holds, inflated.
 * @param {HTMLElement} block
 * @returns {Promise<Uint8Array<ArrayBuffer>>}
 */
export async function inflatedBlock(block) {
  const deflated = decodedBase85(block.textContent.trim());
  const stream = new Blob([deflated]).stream().pipeThrough(new DecompressionStream("deflate"));
  return new Uint8Array(await new Response(stream).arrayBuffer());
}

/**
 * Starts the core.
 * @returns {Promise<PalconvCore>}
 */
export async function startCore() {
  const factory = /** @type {{createPalconvCore: CoreFactory}} */ (/** @type {unknown} */ (window));
  const wasm = /** @type {HTMLElement} */ (document.getElementById("core-wasm"));
  return factory.createPalconvCore({ wasmBinary: await inflatedBlock(wasm) });
}
