// The art's pixels on its canvas: the core (web/art_view.cpp) paints them in
// a slot's colors, repainting only the colors that changed, and each tile
// (the one slot shown, or one of the sheet's 16) takes only the rectangle of
// the pixels whose color differs from what it shows. What each tile shows
// holds while the canvas keeps its size, the art and the slot it is drawn in.

/**
 * @typedef {import("./core.js").ArtView} ArtView
 */

/**
 * What the canvas shows: the art, the canvas's size and the colors of the
 * `from` slot when it was painted; each tile's colors, null while unknown.
 * @type {{view: ArtView | null, width: number, height: number, from: Uint8Array | null, tiles: (Uint8Array | null)[]}}
 */
let painted = { view: null, width: 0, height: 0, from: null, tiles: [] };

/** Forgets what the canvas shows: every tile is painted whole again. */
export function forgetPainted() {
  painted = { view: null, width: 0, height: 0, from: null, tiles: [] };
}

/**
 * @param {Uint8Array | null} a
 * @param {Uint8Array | null} b
 */
function same(a, b) {
  return a === b || (a !== null && b !== null && a.length === b.length && a.every((byte, i) => byte === b[i]));
}

/**
 * Paints tile `tile`, at `left`, `top` of `canvas`: `view` in `colors`
 * (drawn in `from` when not indexed), putting only the pixels whose color
 * changed since it was painted there.
 * @param {HTMLCanvasElement} canvas
 * @param {ArtView} view
 * @param {number} tile
 * @param {number} left
 * @param {number} top
 * @param {Uint8Array} colors
 * @param {Uint8Array | null} from
 * @returns {number | null} the pixels left in the art's own colors; null when nothing changed
 */
export function paintTile(canvas, view, tile, left, top, colors, from) {
  if (painted.view !== view || painted.width !== canvas.width || painted.height !== canvas.height
    || !same(painted.from, from)) {
    painted = { view, width: canvas.width, height: canvas.height, from: from && from.slice(), tiles: [] };
  }
  const shown = painted.tiles[tile] || null;
  if (shown !== null && same(shown, colors)) return null;
  const width = view.width();
  const height = view.height();
  const drawn = view.paint(colors, from, shown);
  if (drawn.width > 0) {
    // Straight from the core's memory, before any other call of it can move it.
    const pixels = new Uint8ClampedArray(drawn.pixels.buffer, drawn.pixels.byteOffset, drawn.pixels.length);
    canvas.getContext("2d").putImageData(new ImageData(pixels, width, height), left, top,
      drawn.x, drawn.y, drawn.width, drawn.height);
  }
  painted.tiles[tile] = colors.slice();
  return drawn.outside;
}
