// The palconv page's script. It reads the chosen file's first bytes, asks
// the core (slot_export.cpp, slot_import.cpp) for each slot's JASC-PAL text
// and for the bytes of a slot with an imported palette, shows the slots and
// downloads them. Every byte of a download comes from the core; the page
// only moves bytes, and never changes the user's file: a changed file is a
// new download.
"use strict";

const SLOT_COUNT = 16;
const SWATCHES = 16;
const MAX_PALETTE_BYTES = 1 << 20; // far more than any JASC-PAL file of 256 colors

const chooser = document.getElementById("palette-file");
const statusLine = document.getElementById("status");
const slotList = document.getElementById("slots");
const saveWhole = document.getElementById("download-file");

let core = null;

// The open file: `file` as chosen, `head` its first bytes as read, and
// `imports` the palette bytes imported into each changed slot.
let open = null;

function say(text, isError = false) {
  statusLine.textContent = text;
  statusLine.classList.toggle("error", isError);
}

function reason(error) {
  return error.message || error.name || String(error);
}

// "a.b.cpal" gives "a.b"; a name without a dot (or only a leading one) stays whole.
function baseName(name) {
  const dot = name.lastIndexOf(".");
  return dot > 0 ? name.slice(0, dot) : name;
}

function bytes(count) {
  return `${count.toLocaleString("en")} ${count === 1 ? "byte" : "bytes"}`;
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

// The file's first bytes with every import applied, slot by slot.
function currentHead() {
  let head = open.head;
  for (const [slot, palette] of [...open.imports].sort((a, b) => a[0] - b[0])) {
    head = core.import_slot(head, slot, palette).file;
  }
  return head;
}

// The whole file as it stands: the changed first bytes, then the rest of
// the original untouched (a slice of it, never read here).
function currentFileParts(head) {
  return [head, open.file.slice(open.head.length)];
}

function currentSize(head) {
  return Math.max(open.file.size, head.length);
}

const EXTENT_NOTES = {
  whole: "",
  partial: "Partly past the end of the file: the missing bytes read as the starting colors.",
  none: "Past the end of the file: the starting colors.",
};

function button(text, data) {
  const element = document.createElement("button");
  element.type = "button";
  element.textContent = text;
  element.dataset[data] = "";
  return element;
}

function slotElement(slot) {
  const element = document.createElement("section");
  element.className = "slot";
  element.dataset.slot = String(slot);
  const title = document.createElement("h2");
  title.textContent = `Slot ${slot}`;
  const note = document.createElement("p");
  note.className = "extent";
  const swatches = document.createElement("div");
  swatches.className = "swatches";

  const name = `${baseName(open.file.name)}-${slot}.pal`;
  const download = button("Download", "download");
  download.title = `Download ${name}`;
  download.addEventListener("click", () => saveFile(name, [core.slot_jasc_pal(currentHead(), slot)]));

  const importer = document.createElement("input");
  importer.type = "file";
  importer.accept = ".pal,text/plain";
  importer.id = `import-${slot}`;
  importer.dataset.import = "";
  importer.className = "hidden-input";
  const importLabel = document.createElement("label");
  importLabel.htmlFor = importer.id;
  importLabel.className = "button quiet";
  importLabel.textContent = "Import";
  importLabel.title = "Import a .pal file into this slot";
  importer.addEventListener("change", () => {
    const chosen = importer.files[0];
    importer.value = "";
    if (chosen) importPalette(slot, chosen);
  });

  const revert = button("Revert", "revert");
  revert.className = "quiet";
  revert.hidden = true;
  revert.addEventListener("click", () => {
    open.imports.delete(slot);
    refresh();
    say(`Slot ${slot} is back as it is in ${open.file.name}.`);
  });

  const actions = document.createElement("div");
  actions.className = "actions";
  actions.append(download, importer, importLabel, revert);
  element.append(title, note, swatches, actions);
  return element;
}

function showSwatches(container, text) {
  const lines = text.split("\r\n").slice(3, 3 + SWATCHES);
  container.replaceChildren(
    ...lines.map((line) => {
      const swatch = document.createElement("span");
      swatch.dataset.color = "";
      swatch.title = line;
      swatch.style.backgroundColor = `rgb(${line.split(" ").join(", ")})`;
      return swatch;
    }),
  );
}

// Brings every slot up to date with the imports.
function refresh() {
  const head = currentHead();
  const size = currentSize(head);
  for (const element of slotList.children) {
    const slot = Number(element.dataset.slot);
    showSwatches(element.querySelector(".swatches"), core.slot_jasc_pal(head, slot));
    element.querySelector(".extent").textContent = EXTENT_NOTES[core.slot_extent(size, slot)];
    const changed = open.imports.has(slot);
    element.toggleAttribute("data-changed", changed);
    element.querySelector("[data-revert]").hidden = !changed;
  }
  saveWhole.hidden = false;
  saveWhole.textContent = open.imports.size > 0 ? `Download ${open.file.name} with the changes` : `Download ${open.file.name}`;
}

function extentSummary(size) {
  const partial = [];
  const none = [];
  for (let slot = 0; slot < SLOT_COUNT; slot++) {
    const extent = core.slot_extent(size, slot);
    if (extent === "partial") partial.push(slot);
    if (extent === "none") none.push(slot);
  }
  const parts = [];
  if (partial.length > 0) parts.push(`slot ${partial[0]} lies partly past its end`);
  if (none.length === 1) parts.push(`slot ${none[0]} lies past its end`);
  if (none.length > 1) parts.push(`slots ${none[0]} to ${none[none.length - 1]} lie past its end`);
  return parts.length > 0 ? ` The file is short: ${parts.join(" and ")}.` : "";
}

async function openFile(file) {
  if (core === null) {
    say("The converter is still loading; try again in a moment.", true);
    return;
  }
  say(`Reading ${file.name}…`);
  let head;
  try {
    // Only the first slots' bytes are ever used, however large the file.
    head = new Uint8Array(await file.slice(0, core.HEAD_BYTES).arrayBuffer());
  } catch (error) {
    say(`Cannot read ${file.name}: ${reason(error)}`, true);
    return;
  }
  open = { file, head, imports: new Map() };
  slotList.replaceChildren(...Array.from({ length: SLOT_COUNT }, (_, slot) => slotElement(slot)));
  refresh();
  slotList.dataset.file = file.name;
  say(`${file.name}: ${bytes(file.size)}.${extentSummary(file.size)}`);
}

async function importPalette(slot, paletteFile) {
  const fail = (why) => say(`Cannot import ${paletteFile.name} into slot ${slot}: ${why}`, true);
  if (paletteFile.size > MAX_PALETTE_BYTES) {
    fail(`at ${bytes(paletteFile.size)} it is too large to be a JASC-PAL palette`);
    return;
  }
  let palette;
  try {
    palette = new Uint8Array(await paletteFile.arrayBuffer());
  } catch (error) {
    fail(reason(error));
    return;
  }
  const result = core.import_slot(currentHead(), slot, palette);
  if (result.error !== "") {
    fail(result.error);
    return;
  }
  open.imports.set(slot, palette);
  refresh();
  const leftOut =
    result.colorsLeftOut > 0
      ? ` A slot holds 16 colors: the ${result.colorsLeftOut} other colors after the 16th that are not black were left out.`
      : "";
  say(`Imported ${paletteFile.name} into slot ${slot}.${leftOut}`);
}

saveWhole.addEventListener("click", () => {
  saveFile(open.file.name, currentFileParts(currentHead()));
});

chooser.addEventListener("change", () => {
  if (chooser.files.length > 0) openFile(chooser.files[0]);
});

document.addEventListener("dragover", (event) => {
  event.preventDefault();
  document.body.classList.add("dropping");
});
document.addEventListener("dragleave", () => document.body.classList.remove("dropping"));
document.addEventListener("drop", (event) => {
  event.preventDefault();
  document.body.classList.remove("dropping");
  const file = event.dataTransfer && event.dataTransfer.files[0];
  if (file) {
    openFile(file);
  } else {
    say("Nothing to read: drop a file.", true);
  }
});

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
