// The palconv page's script: it reads the chosen file's first bytes, asks
// the core (slot_export.cpp) for each slot's JASC-PAL text, shows the slots
// and downloads them. Every byte of a download comes from the core.
"use strict";

const SLOT_COUNT = 16;
const SWATCHES = 16;

const chooser = document.getElementById("palette-file");
const statusLine = document.getElementById("status");
const slotList = document.getElementById("slots");

let core = null;

function say(text, isError = false) {
  statusLine.textContent = text;
  statusLine.classList.toggle("error", isError);
}

// "a.b.cpal" gives "a.b"; a name without a dot (or only a leading one) stays whole.
function baseName(name) {
  const dot = name.lastIndexOf(".");
  return dot > 0 ? name.slice(0, dot) : name;
}

function plural(count, one, many) {
  return `${count.toLocaleString("en")} ${count === 1 ? one : many}`;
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

// The 16 colors of a slot as the lines "R G B" of its text (lines 4 to 19).
function colorLines(text) {
  return text.split("\r\n").slice(3, 3 + SWATCHES);
}

function showSwatches(container, text) {
  container.replaceChildren(
    ...colorLines(text).map((line) => {
      const swatch = document.createElement("span");
      swatch.dataset.color = "";
      swatch.title = line;
      swatch.style.backgroundColor = `rgb(${line.split(" ").join(", ")})`;
      return swatch;
    }),
  );
}

const EXTENT_NOTES = {
  whole: "",
  partial: "Partly past the end of the file: the missing bytes read as the starting colors.",
  none: "Past the end of the file: the starting colors.",
};

function slotElement(file, head, slot) {
  const element = document.createElement("section");
  element.className = "slot";
  element.dataset.slot = String(slot);

  const title = document.createElement("h2");
  title.textContent = `Slot ${slot}`;
  const note = document.createElement("p");
  note.className = "extent";
  note.textContent = EXTENT_NOTES[core.slot_extent(file.size, slot)];
  const swatches = document.createElement("div");
  swatches.className = "swatches";
  showSwatches(swatches, core.slot_jasc_pal(head, slot));

  const name = `${baseName(file.name)}-${slot}.pal`;
  const download = document.createElement("button");
  download.type = "button";
  download.dataset.download = "";
  download.textContent = "Download .pal";
  download.title = `Download ${name}`;
  download.addEventListener("click", () => saveFile(name, [core.slot_jasc_pal(head, slot)]));

  const actions = document.createElement("div");
  actions.className = "actions";
  actions.append(download);
  element.append(title, note, swatches, actions);
  return element;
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
    say(`Cannot read ${file.name}: ${error.message || error.name}`, true);
    return;
  }
  slotList.replaceChildren(...Array.from({ length: SLOT_COUNT }, (_, slot) => slotElement(file, head, slot)));
  slotList.dataset.file = file.name;
  say(`${file.name}: ${plural(file.size, "byte", "bytes")}.${extentSummary(file.size)}`);
}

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
  (error) => say(`The converter could not start: ${error.message || error}`, true),
);
