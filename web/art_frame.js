// The art's region: the whole factor its canvas shows at (the largest that
// fits the region, or one chosen with the zoom's buttons, keys, Ctrl or ⌘
// and the wheel, or a pinch), the art dragged about inside the region once
// it is larger (the page itself never scrolls for it), the backdrop that
// shows behind transparent pixels, and the part of the art in the region
// drawn over the canvas, which then stays unseen and blank: a frame takes
// only the region's pixels to the screen, not the whole art's.
import {
  artBackdrop, artCanvas, artFrame, artPanel, artShown, artViewControls, artZoom, zoomFitButton, zoomInButton,
  zoomOutButton,
} from "./elements.js";

// The factors the buttons, keys and wheel step through; a pinch takes any whole one between.
const ZOOM_STEPS = [1, 2, 3, 4, 6, 8, 12, 16, 24, 32];
const LEAST = ZOOM_STEPS[0];
const MOST = ZOOM_STEPS[ZOOM_STEPS.length - 1];
const WHEEL_STEP = 50; // the wheel's travel, in pixels, that zooms by one step
const DRAG_START = 4; // how far a press moves, in CSS pixels, before it drags the art

let chosen = 0; // the factor chosen; 0 while the art fits its region
/**
 * the canvas's pixels x, y to x + width, y + height, on a canvas of their size
 * @type {((x: number, y: number, width: number, height: number) => HTMLCanvasElement) | null}
 */
let partOf = null;
let wheelTravel = 0;
/** @type {{x: number, y: number, left: number, top: number, moved: boolean} | null} */
let drag = null;
let dragged = false; // the click that ends a drag or a pinch selects nothing
/** @type {Map<number, {x: number, y: number}>} the fingers on the art */
const touches = new Map();
/** @type {{distance: number, factor: number} | null} */
let pinch = null;

/** @param {number} factor */
function clamp(factor) {
  return Math.max(LEAST, Math.min(MOST, Math.round(factor)));
}

/**
 * The largest whole factor at which the canvas fits its region, the region
 * measured with the canvas (and the art in view) out of it: a canvas zoomed
 * past the region gives it scroll bars, which would take their room from the fit.
 */
function fitFactor() {
  const { width, height } = artCanvas.style;
  const { hidden } = artShown; // the art in view, as large as the canvas, out of it too
  artShown.hidden = true;
  artCanvas.style.width = "0";
  artCanvas.style.height = "0";
  const across = artFrame.clientWidth;
  const down = artFrame.clientHeight;
  artCanvas.style.width = width;
  artCanvas.style.height = height;
  artShown.hidden = hidden;
  return clamp(Math.min(Math.floor(across / artCanvas.width), Math.floor(down / artCanvas.height)));
}

/** The factor the canvas shows at. */
export function zoomFactor() {
  return chosen || fitFactor();
}

/**
 * Shows the art through `part` (partOf's kind) from now on; else the canvas shows it.
 * @param {(x: number, y: number, width: number, height: number) => HTMLCanvasElement} part
 */
export function showArtThrough(part) {
  partOf = part;
}

/**
 * Draws the canvas's pixels that lie in the region, whole, on #art-shown,
 * laid over them at the screen's own resolution: whether the art shows so.
 */
export function showArt() {
  if (!partOf) return false;
  const box = artCanvas.getBoundingClientRect();
  const region = artFrame.getBoundingClientRect();
  const scale = box.width / artCanvas.width;
  const left = region.left + artFrame.clientLeft - box.left;
  const top = region.top + artFrame.clientTop - box.top;
  const x = Math.max(0, Math.floor(left / scale));
  const y = Math.max(0, Math.floor(top / scale));
  const width = Math.min(artCanvas.width, Math.ceil((left + artFrame.clientWidth) / scale)) - x;
  const height = Math.min(artCanvas.height, Math.ceil((top + artFrame.clientHeight) / scale)) - y;
  artShown.hidden = artCanvas.hidden || !(width > 0 && height > 0);
  if (artShown.hidden) return true;
  Object.assign(artShown.style, {
    left: `${x * scale}px`, top: `${y * scale}px`, width: `${width * scale}px`, height: `${height * scale}px`,
  });
  artShown.width = Math.round(width * scale * devicePixelRatio);
  artShown.height = Math.round(height * scale * devicePixelRatio);
  const context = artShown.getContext("2d");
  context.imageSmoothingEnabled = false;
  context.drawImage(partOf(x, y, width, height), 0, 0, width, height, 0, 0, artShown.width, artShown.height);
  return true;
}

/**
 * Sizes the canvas by its factor, and shows the factor on the zoom's
 * controls (a live region, so that a change is said), which show only
 * once there is art.
 */
export function layOutArt() {
  // First: they, and the panel's layout with art (data-art-shown), take their room from the region the art fits.
  for (const control of artViewControls) control.hidden = artCanvas.hidden;
  artPanel.toggleAttribute("data-art-shown", !artCanvas.hidden);
  const factor = zoomFactor();
  artCanvas.style.width = `${artCanvas.width * factor}px`;
  artCanvas.style.height = `${artCanvas.height * factor}px`;
  artZoom.textContent = `${factor}×`;
  zoomInButton.disabled = factor >= MOST;
  zoomOutButton.disabled = factor <= LEAST;
  zoomFitButton.setAttribute("aria-pressed", String(chosen === 0));
  showArt();
}

/**
 * Shows the canvas at `factor` (0: the factor that fits), the point at
 * `anchor` (client coordinates; the middle of the region when none) staying
 * where it is.
 * @param {number} factor
 * @param {{x: number, y: number}} [anchor]
 */
function zoomTo(factor, anchor) {
  const region = artFrame.getBoundingClientRect();
  const at = anchor || { x: region.left + artFrame.clientWidth / 2, y: region.top + artFrame.clientHeight / 2 };
  const before = artCanvas.getBoundingClientRect();
  const across = (at.x - before.left) / before.width;
  const down = (at.y - before.top) / before.height;
  chosen = factor === 0 ? 0 : clamp(factor);
  layOutArt();
  const after = artCanvas.getBoundingClientRect();
  artFrame.scrollLeft += after.left + across * after.width - at.x;
  artFrame.scrollTop += after.top + down * after.height - at.y;
}

/**
 * Zooms one step in (1) or out (-1).
 * @param {number} direction
 * @param {{x: number, y: number}} [anchor]
 */
function zoomStep(direction, anchor) {
  const factor = zoomFactor();
  const next = direction > 0 ? ZOOM_STEPS.find((step) => step > factor)
    : ZOOM_STEPS.slice().reverse().find((step) => step < factor);
  if (next !== undefined) zoomTo(next, anchor);
}

/** Shows the art that fits its region again, as a newly opened one does. */
export function zoomToFit() {
  chosen = 0;
  artFrame.scrollLeft = 0;
  artFrame.scrollTop = 0;
  layOutArt();
}

/**
 * The zoom's buttons: whether `target` was one.
 * @param {Element} target
 */
export function zoomClick(target) {
  if (target.closest("[data-zoom-in]")) zoomStep(1);
  else if (target.closest("[data-zoom-out]")) zoomStep(-1);
  else if (target.closest("[data-zoom-fit]")) zoomTo(0);
  else return false;
  return true;
}

/**
 * +, - and 0 on the art: whether `event` was one of them.
 * @param {KeyboardEvent} event
 */
export function zoomKey(event) {
  if (event.ctrlKey || event.metaKey || event.altKey) return false;
  if (event.key === "+" || event.key === "=") zoomStep(1);
  else if (event.key === "-" || event.key === "_") zoomStep(-1);
  else if (event.key === "0") zoomTo(0);
  else return false;
  event.preventDefault();
  return true;
}

/** Shows the backdrop chosen behind the art's transparent pixels. */
export function showBackdrop() {
  artFrame.dataset.backdrop = artBackdrop.value;
}

/**
 * Scrolls the region, and only the region, so that `box` (client
 * coordinates) shows in it.
 * @param {DOMRect} box
 */
export function keepInView(box) {
  const region = artFrame.getBoundingClientRect();
  const left = region.left + artFrame.clientLeft;
  const top = region.top + artFrame.clientTop;
  if (box.left < left) artFrame.scrollLeft -= left - box.left;
  else if (box.right > left + artFrame.clientWidth) artFrame.scrollLeft += box.right - left - artFrame.clientWidth;
  if (box.top < top) artFrame.scrollTop -= top - box.top;
  else if (box.bottom > top + artFrame.clientHeight) artFrame.scrollTop += box.bottom - top - artFrame.clientHeight;
}

// Ctrl or ⌘ with the wheel zooms (a trackpad's pinch comes as such a wheel), about the pointer.
artFrame.addEventListener("wheel", (event) => {
  if (!(event.ctrlKey || event.metaKey) || artCanvas.hidden) return;
  event.preventDefault();
  const travel = event.deltaY * (event.deltaMode === WheelEvent.DOM_DELTA_LINE ? 40
    : event.deltaMode === WheelEvent.DOM_DELTA_PAGE ? 800 : 1);
  wheelTravel = Math.sign(travel) === Math.sign(wheelTravel) ? wheelTravel + travel : travel;
  if (Math.abs(wheelTravel) < WHEEL_STEP) return;
  wheelTravel = 0;
  zoomStep(travel < 0 ? 1 : -1, { x: event.clientX, y: event.clientY });
}, { passive: false });

/** @param {Map<number, {x: number, y: number}>} points */
function spread(points) {
  const [a, b] = [...points.values()];
  return { distance: Math.hypot(a.x - b.x, a.y - b.y), middle: { x: (a.x + b.x) / 2, y: (a.y + b.y) / 2 } };
}

// A press on the art drags it about inside the region, once it is larger;
// two fingers pinch it to another factor.
artCanvas.addEventListener("pointerdown", (event) => {
  dragged = false;
  if (event.pointerType === "touch") touches.set(event.pointerId, { x: event.clientX, y: event.clientY });
  if (touches.size === 2) {
    drag = null;
    pinch = { distance: spread(touches).distance, factor: zoomFactor() };
    return;
  }
  const larger = artFrame.scrollWidth > artFrame.clientWidth || artFrame.scrollHeight > artFrame.clientHeight;
  if (event.button !== 0 || touches.size > 2 || !larger) return;
  drag = { x: event.clientX, y: event.clientY, left: artFrame.scrollLeft, top: artFrame.scrollTop, moved: false };
});

window.addEventListener("pointermove", (event) => {
  if (touches.has(event.pointerId)) touches.set(event.pointerId, { x: event.clientX, y: event.clientY });
  if (pinch !== null && touches.size === 2) {
    const { distance, middle } = spread(touches);
    const factor = clamp((pinch.factor * distance) / Math.max(1, pinch.distance));
    dragged = true;
    if (factor !== zoomFactor()) zoomTo(factor, middle);
    return;
  }
  if (drag === null) return;
  const across = event.clientX - drag.x;
  const down = event.clientY - drag.y;
  if (!drag.moved && Math.hypot(across, down) < DRAG_START) return;
  drag.moved = true;
  dragged = true;
  artFrame.scrollLeft = drag.left - across;
  artFrame.scrollTop = drag.top - down;
});

/** @param {PointerEvent} event */
function letGo(event) {
  touches.delete(event.pointerId);
  if (touches.size < 2) pinch = null;
  drag = null;
}
window.addEventListener("pointerup", letGo);
window.addEventListener("pointercancel", letGo);

// The click that ends a drag or a pinch is no click on a pixel.
artCanvas.addEventListener("click", (event) => {
  if (!dragged) return;
  dragged = false;
  event.stopPropagation();
}, true);

// The art that fits its region keeps fitting it as the region changes size,
// and what shows of it follows the region.
new ResizeObserver(() => {
  if (!artCanvas.hidden) layOutArt();
}).observe(artFrame);
artFrame.addEventListener("scroll", showArt);
