// The page's elements that its script works with, found once, by their
// ids in page.html.

/**
 * @template {Element} T
 * @param {string} id
 * @param {new () => T} type
 * @returns {T}
 */
function byId(id, type) {
  const element = document.getElementById(id);
  if (!(element instanceof type)) throw new Error(`page.html has no ${type.name} #${id}`);
  return element;
}

export const chooser = byId("palette-file", HTMLInputElement);
export const statusLine = byId("status", HTMLElement);
export const slotList = byId("slots", HTMLElement);
export const saveWhole = byId("download-file", HTMLButtonElement);
export const slotActions = byId("slot-actions", HTMLElement);
export const slotActionsTitle = byId("slot-actions-title", HTMLElement);
export const firstUse = byId("first-use", HTMLElement);
export const exampleFile = byId("example-file", HTMLScriptElement);
export const exampleArt = byId("example-art", HTMLScriptElement);
export const sheet = byId("selection", HTMLElement).parentElement;
export const slotTemplate = byId("slot-template", HTMLTemplateElement);
export const formatChoice = byId("format", HTMLSelectElement);
export const keptList = byId("kept", HTMLElement);
export const selectionPanel = byId("selection", HTMLElement);
export const selectionName = byId("selection-name", HTMLElement);
export const selectionValues = byId("selection-values", HTMLOutputElement);
export const picker = byId("picker", HTMLInputElement);
export const hexField = byId("hex", HTMLInputElement);
export const undoButton = byId("undo", HTMLButtonElement);
export const redoButton = byId("redo", HTMLButtonElement);
export const copiedPanel = byId("copied", HTMLElement);
export const copiedFrom = byId("copied-from", HTMLElement);
export const copiedSwatches = byId("copied-swatches", HTMLElement);
export const linkPanel = byId("share-link", HTMLElement);
export const linkField = byId("share-field", HTMLInputElement);
export const artPanel = byId("art", HTMLElement);
export const artChooser = byId("art-file", HTMLInputElement);
export const artCanvas = byId("art-view", HTMLCanvasElement);
export const artShown = byId("art-shown", HTMLCanvasElement);
export const artSlot = byId("art-slot", HTMLSelectElement);
export const artFrom = byId("art-from", HTMLSelectElement);
export const artFromLabel = byId("art-from-label", HTMLElement);
export const artStatus = byId("art-status", HTMLElement);
export const artFind = byId("art-find", HTMLButtonElement);
export const artSheet = byId("art-sheet", HTMLButtonElement);
export const artDownload = byId("art-download", HTMLButtonElement);
export const checkPanel = byId("check", HTMLDetailsElement);
export const checkFindings = byId("check-findings", HTMLElement);
export const slotCurves = byId("slot-curves", SVGSVGElement);
export const artVision = byId("art-vision", HTMLSelectElement);
export const artDownloadSeen = byId("art-download-vision", HTMLButtonElement);
export const artFrame = byId("art-frame", HTMLElement);
export const artTiles = byId("art-tiles", HTMLElement);
export const artCursor = byId("art-cursor", HTMLElement);
export const artPixel = byId("art-pixel", HTMLElement);
/** What shows only once there is art: the zoom and the backdrop. */
export const artViewControls = [byId("art-zoom-controls", HTMLElement), byId("art-backdrop-label", HTMLElement),
  byId("art-make", HTMLElement)];
export const artDither = byId("art-dither", HTMLSelectElement);
export const artTransparent = byId("art-transparent", HTMLSelectElement);
/** What makes art or colors from the open art (web/art_import.js): usable once there is art. */
export const artLearn = byId("art-learn", HTMLInputElement);
export const artMakeToggle = byId("art-make-toggle", HTMLButtonElement);
export const artMakers = [byId("art-remap", HTMLButtonElement), byId("art-quantize", HTMLButtonElement), artLearn,
  artMakeToggle];
export const artZoom = byId("art-zoom-factor", HTMLElement);
export const zoomInButton = byId("art-zoom-in", HTMLButtonElement);
export const zoomOutButton = byId("art-zoom-out", HTMLButtonElement);
export const zoomFitButton = byId("art-zoom-fit", HTMLButtonElement);
export const artBackdrop = byId("art-backdrop", HTMLSelectElement);
export const adjustOpener = byId("adjust-open", HTMLButtonElement);
export const rampButton = byId("ramp", HTMLButtonElement);
export const adjustPanel = byId("adjust", HTMLElement);
export const adjustTitle = byId("adjust-title", HTMLElement);
export const hueSlider = byId("adjust-hue", HTMLInputElement);
export const chromaSlider = byId("adjust-chroma", HTMLInputElement);
export const lightnessSlider = byId("adjust-lightness", HTMLInputElement);
export const hueValue = byId("adjust-hue-value", HTMLOutputElement);
export const chromaValue = byId("adjust-chroma-value", HTMLOutputElement);
export const lightnessValue = byId("adjust-lightness-value", HTMLOutputElement);
