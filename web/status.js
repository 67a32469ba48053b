// The page's words: the status line, which says what each action did, and
// the pieces its sentences are made of. File names are marked by `named`
// and show isolated (<bdi>), so that no name can turn the text around it.
import { statusLine } from "./elements.js";

/**
 * A part of a sentence: text, a file name to isolate, or a node.
 * @typedef {string | {name: string} | Node} Piece
 */

/**
 * @param {string} name
 * @returns {{name: string}}
 */
export function named(name) {
  return { name };
}

/**
 * A name isolated within an attribute's text, where no <bdi> can be.
 * @param {string} name
 */
export function isolated(name) {
  return `\u2068${name}\u2069`;
}

/**
 * @param {Piece[]} parts
 * @returns {(string | Node)[]}
 */
export function nodes(parts) {
  return parts.map((part) => {
    if (part instanceof Node) return part;
    if (typeof part === "object" && part !== null) {
      const bdi = document.createElement("bdi");
      bdi.textContent = part.name;
      return bdi;
    }
    return String(part);
  });
}

/**
 * The text `parts` show.
 * @param {Piece[]} parts
 */
export function textOf(parts) {
  return parts.map((part) => (typeof part === "string" ? part : part instanceof Node ? part.textContent : part.name))
    .join("");
}

/**
 * @param {Piece | Piece[]} parts
 * @param {boolean} [isError]
 */
export function say(parts, isError = false) {
  statusLine.replaceChildren(...nodes(Array.isArray(parts) ? parts : [parts]));
  statusLine.classList.toggle("error", isError);
}

/** @param {*} error */
export function reason(error) {
  return (error && (error.message || error.name)) || String(error);
}

/**
 * Why a file could not be read, in the page's words where the browser's
 * own would puzzle.
 * @param {*} error
 */
export function readFailure(error) {
  return error && error.name === "NotReadableError"
    ? "the browser could not read it (it may have been moved, changed or removed since it was chosen)"
    : reason(error);
}

/**
 * Runs a handler so that whatever it throws, at once or after a wait, is said.
 * @template {Event} E
 * @param {(event: E) => *} handler
 * @returns {(event: E) => void}
 */
export function guarded(handler) {
  /** @param {*} error */
  const report = (error) => say(`Something went wrong: ${reason(error)}`, true);
  return (event) => {
    try {
      const result = handler(event);
      if (result && typeof result.catch === "function") result.catch(report);
    } catch (error) {
      report(error);
    }
  };
}

/**
 * @param {number} count
 * @param {string} one
 * @param {string} many
 */
export function plural(count, one, many) {
  return count === 1 ? one : many;
}

/** @param {number} count */
export function byteCount(count) {
  return `${count.toLocaleString("en")} ${plural(count, "byte", "bytes")}`;
}

/** @param {number[]} slots */
export function slotNames(slots) {
  if (slots.length === 1) return `slot ${slots[0]}`;
  return `slots ${slots.slice(0, -1).join(", ")} and ${slots[slots.length - 1]}`;
}

/**
 * @param {number} first
 * @param {number} last
 */
export function colorRange(first, last) {
  return first === last ? `color ${first}` : `colors ${first} to ${last}`;
}

/** @param {number} count */
export function ignoredNote(count) {
  return count > 0 ? ` ${count} other ${plural(count, "file was", "files were")} ignored: drop one file at a time.` : "";
}

/**
 * " Slots 2 to 4, past the end of NAME, now hold zeros." for the slots a
 * change filled (always one run of slots: those before the slot changed).
 * @param {string} fileName
 * @param {number[]} filled
 * @returns {Piece[]}
 */
export function filledNote(fileName, filled) {
  if (filled.length === 0) return [];
  const last = filled[filled.length - 1];
  const which = filled.length === 1 ? `slot ${last}` : `slots ${filled[0]} ${filled.length === 2 ? "and" : "to"} ${last}`;
  return [` ${which[0].toUpperCase()}${which.slice(1)}, past the end of `, named(fileName),
    `, now ${plural(filled.length, "holds", "hold")} zeros.`];
}
