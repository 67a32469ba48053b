// The open file: a custom-palette file as the page holds it, with its bytes
// as read, the colors given to its slots and the history of those changes.
// The core makes every byte; this only keeps track of what was asked.

/**
 * @typedef {import("./core.js").PalconvCore} PalconvCore
 * @typedef {import("./core.js").Bytes} Bytes
 */

/**
 * Slot -> the colors given to it, red, green and blue each.
 * @typedef {Map<number, Uint8Array>} Edits
 *
 * One change of the history that later changes may join (a color picker's
 * drag is one change, however many colors it passes): {} when it starts;
 * `before` is the history's entry it made, `redo` what could be redone
 * before it began.
 * @typedef {{before?: Edits, redo?: Edits[]}} Step
 *
 * What a change did: the slots whose colors changed, those past the end of
 * a short file that it filled with zeros, and whether it changed the file's
 * length (and so how far every slot reaches).
 * @typedef {{slots: number[], filled: number[], resized: boolean}} Change
 *
 * The selected color.
 * @typedef {{slot: number, index: number}} ColorAt
 *
 * Colors `first` to `last` of `slot`, both included.
 * @typedef {{slot: number, first: number, last: number}} ColorRange
 */

/**
 * @param {Uint8Array} a
 * @param {Uint8Array} b
 */
export function sameBytes(a, b) {
  return a.length === b.length && a.every((value, i) => value === b[i]);
}

export class OpenFile {
  /**
   * @param {PalconvCore} core
   * @param {File} file  the File as chosen
   * @param {Uint8Array<ArrayBuffer>} bytes  what was read of it: all of it when `whole`, else its first bytes
   * @param {boolean} whole
   */
  constructor(core, file, bytes, whole) {
    /** @readonly */ this.core = core;
    /** @readonly */ this.file = file;
    /** @readonly the size when opened */ this.size = file.size;
    /** @readonly its first HEAD_BYTES bytes as read */ this.head = bytes.slice(0, core.HEAD_BYTES);
    /** @readonly all of its bytes when it is small enough to keep, else null */
    this.whole = whole ? bytes : null;
    /** @readonly @type {Uint8Array[]} slot -> the colors the slot showed when opened */
    this.original = Array.from({ length: core.SLOT_COUNT }, (_, slot) => core.slot_colors(this.head, slot));
    /** @private @type {Edits} */ this.edits = new Map();
    /** @private @type {Bytes | null} the first bytes with the edits in place, once asked for */
    this.now = null;
    /** @private @type {Edits[]} the edits as they were before each change */ this.undoSteps = [];
    /** @private @type {Edits[]} and as they were before each undo */ this.redoSteps = [];
    /** @private the first bytes as the last whole-file download held them */ this.saved = this.head;
    /** @private @type {{step: Step, end: function(): void} | null} a step held open, and what ends it */
    this.held = null;
    /** @type {ColorAt | null} */ this.selected = null;
    /** the slot the slot actions act on while no color is selected */ this.slot = 0;
    /** the other end of the range of colors selected, in the selected color's slot */ this.rangeEnd = 0;
    /** true once the original was found changed on disk */ this.stale = false;
    /** true while it is the file the page shows */ this.isOpen = false;
  }

  /**
   * The first bytes that `edits` give.
   * @private
   * @param {Edits} edits
   */
  bytesOf(edits) {
    const slots = Uint8Array.from(edits.keys());
    const colors = new Uint8Array(slots.length * this.core.SLOT_COLORS * 3);
    [...edits.values()].forEach((rgb, i) => colors.set(rgb, i * rgb.length));
    return this.core.apply_edits(this.head, slots, colors);
  }

  /** The first bytes as they stand, every change in place. */
  bytes() {
    if (this.now === null) this.now = this.bytesOf(this.edits);
    return this.now;
  }

  /** @param {number} slot */
  colors(slot) {
    return this.core.slot_colors(this.bytes(), slot);
  }

  /**
   * @param {number} slot
   * @param {number} index
   */
  color(slot, index) {
    return this.colors(slot).slice(index * 3, index * 3 + 3);
  }

  /** @param {number} slot */
  isChanged(slot) {
    return !sameBytes(this.colors(slot), this.original[slot]);
  }

  /** The slots whose colors differ from those they showed when opened. */
  changedSlots() {
    return Array.from({ length: this.core.SLOT_COUNT }, (_, slot) => slot).filter((slot) => this.isChanged(slot));
  }

  /** The size of the file as it stands. */
  sizeNow() {
    return Math.max(this.size, this.bytes().length);
  }

  hasChanges() {
    return !sameBytes(this.bytes(), this.head);
  }

  /** A file whose bytes are the original's, or those of its last download, has nothing to download. */
  hasUnsavedChanges() {
    return this.hasChanges() && !sameBytes(this.bytes(), this.saved);
  }

  canUndo() {
    return this.undoSteps.length > 0;
  }

  canRedo() {
    return this.redoSteps.length > 0;
  }

  /**
   * Gives slot `slot` the colors `colors`; the original's own colors in a
   * slot the file holds whole undo its change.
   * @private
   * @param {number} slot
   * @param {Uint8Array} colors
   */
  give(slot, colors) {
    const whole = this.core.slot_extent(this.size, slot) === this.core.SlotExtent.whole;
    if (whole && sameBytes(colors, this.original[slot])) {
      this.edits.delete(slot);
    } else {
      this.edits.set(slot, colors);
    }
    this.now = null;
  }

  /**
   * Gives each slot of `changes` (slot -> colors) its colors, as one step
   * of the history; with a `step`, the change joins the one `step` began
   * while that is the last in the history.
   * @param {Map<number, Uint8Array>} changes
   * @param {Step | null} [step]
   * @returns {Change}
   */
  change(changes, step = null) {
    if (this.held && this.held.step !== step) this.endHeld();
    const before = this.bytes();
    const changed = [...changes].filter(([slot, colors]) => !sameBytes(colors, this.core.slot_colors(before, slot)));
    if (changed.length === 0) return { slots: [], filled: [], resized: false };
    const last = this.undoSteps[this.undoSteps.length - 1];
    if (!step || last === undefined || last !== step.before) {
      this.undoSteps.push(new Map(this.edits));
      if (step) step.before = this.undoSteps[this.undoSteps.length - 1];
      if (step && step.redo === undefined) step.redo = this.redoSteps;
    }
    this.redoSteps = [];
    for (const [slot, colors] of changed) this.give(slot, colors);
    const after = this.bytes();
    const filled = [];
    if (before.length < after.length) {
      for (let slot = 0; slot < this.core.SLOT_COUNT; slot++) {
        if (!changes.has(slot) && !sameBytes(this.core.slot_colors(before, slot), this.core.slot_colors(after, slot))) {
          filled.push(slot);
        }
      }
    }
    // A step that leaves every byte as it was is no step.
    if (sameBytes(after, this.bytesOf(this.undoSteps[this.undoSteps.length - 1]))) this.undoSteps.pop();
    return { slots: changed.map(([slot]) => slot), filled, resized: before.length !== after.length };
  }

  /**
   * The colors from the selected one to the range's other end; null when
   * no color is selected.
   * @returns {ColorRange | null}
   */
  selectedRange() {
    if (this.selected === null) return null;
    const { slot, index } = this.selected;
    return { slot, first: Math.min(index, this.rangeEnd), last: Math.max(index, this.rangeEnd) };
  }

  /**
   * Holds `step` open, as an adjustment under way does: any other change,
   * an undo or a redo calls `end` first, so that it comes after the step
   * and never inside it, until the step is let go.
   * @param {Step} step
   * @param {function(): void} end
   */
  hold(step, end) {
    if (this.held) this.endHeld();
    this.held = { step, end };
  }

  /** @param {Step} step  lets go of it when it is held */
  letGo(step) {
    if (this.held && this.held.step === step) this.held = null;
  }

  /** @private */
  endHeld() {
    const { end } = this.held;
    this.held = null;
    end();
  }

  /**
   * Takes back the change that `step` began, which is the last in the
   * history while it is held: the edits, and what could be redone, as they
   * were before it, as if it had never been made.
   * @param {Step} step
   */
  takeBack(step) {
    this.letGo(step);
    if (step.before === undefined) return;
    if (this.undoSteps[this.undoSteps.length - 1] === step.before) this.undoSteps.pop();
    this.edits = new Map(step.before);
    this.redoSteps = step.redo;
    this.now = null;
  }

  /** Takes back the last change; false when there is none. */
  undo() {
    if (this.held) this.endHeld();
    if (!this.canUndo()) return false;
    this.redoSteps.push(new Map(this.edits));
    this.edits = this.undoSteps.pop();
    this.now = null;
    return true;
  }

  /** Makes the last change taken back again; false when there is none. */
  redo() {
    if (this.held) this.endHeld();
    if (!this.canRedo()) return false;
    this.undoSteps.push(new Map(this.edits));
    this.edits = this.redoSteps.pop();
    this.now = null;
    return true;
  }

  /**
   * Gives this file, the same file read again, the changes of `earlier`.
   * @param {OpenFile} earlier
   */
  carryOver(earlier) {
    for (const [slot, colors] of earlier.edits) this.give(slot, colors);
  }

  /**
   * The whole file as it stands: the changed first bytes, then the rest of
   * the original as it was read (or, for a file too large to keep, a slice
   * of it, read only when the download is made).
   * @returns {BlobPart[]}
   */
  wholeFileParts() {
    const head = this.bytes();
    return [head, this.whole ? this.whole.subarray(head.length) : this.file.slice(head.length)];
  }

  /** Notes that the file as it stands has been downloaded. */
  markSaved() {
    this.saved = this.bytes();
  }

  /** The changed whole file's name: the file's own, fitted, its extension kept unless that is long. */
  wholeFileName() {
    const name = this.file.name;
    const base = this.core.base_name(name);
    const extension = name.slice(base.length);
    return new TextEncoder().encode(extension).length < this.core.MAX_DOWNLOAD_NAME_BYTES / 2
      ? this.core.download_name(base, extension)
      : this.core.download_name(name, "");
  }

  /**
   * The name of slot `slot`'s download in `format`, and the base it starts with.
   * @param {number} slot
   * @param {string} format
   */
  slotFileName(slot, format) {
    const suffix = this.core.download_suffix(format, slot);
    const name = this.core.download_name(this.core.base_name(this.file.name), suffix);
    return { name, base: name.slice(0, name.length - suffix.length) };
  }

  /**
   * Slot `slot`'s download in `format`.
   * @param {number} slot
   * @param {string} format
   */
  slotFile(slot, format) {
    return this.core.slot_file(this.bytes(), slot, format, this.slotFileName(slot, format).base);
  }
}
