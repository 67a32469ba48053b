// The check panel: the selected slot's findings as palslots check finds
// them (web/slot_check.cpp: near-duplicates, colors a protan, deutan or
// tritan viewer takes for each other, colors the art leaves unused), each a
// button that selects its colors, above a chart of the slot's Oklab
// lightness, chroma and hue color by color, each point selecting its color.
import { checkPanel, checkFindings, slotCurves } from "./elements.js";
import { artUsed } from "./art.js";

/** @typedef {import("./open_file.js").OpenFile} OpenFile */

const SVG = "http://www.w3.org/2000/svg";
// Each curve: its name (its class), the largest value it shows.
/** @type {[string, number][]} */
const CURVES = [["lightness", 1], ["chroma", 0.33], ["hue", 360]];

/** What the panel shows, so that it is drawn again only when that changes. */
let shown = "";

/**
 * Shows the check of the selected color's slot, when the panel is open.
 * @param {OpenFile} file
 */
export function drawCheck(file) {
  if (!checkPanel.open || file.selected === null) return;
  const { slot } = file.selected;
  const colors = file.colors(slot);
  const used = artUsed(colors);
  const key = `${slot}:${colors}:${used}`;
  if (key === shown) return;
  shown = key;
  const { core } = file;
  const items = core.slot_findings(slot, colors, used).map((finding) => {
    const [first, second] = finding.colors;
    const which = second === undefined ? `Color ${first}` : `Colors ${first} and ${second}`;
    const says = {
      "near-duplicate": "near-duplicates",
      vision: `alike to a ${finding.vision} viewer`,
      ramp: "a step against the ramp",
      unused: "unused by the art",
    }[finding.kind];
    const button = document.createElement("button");
    button.type = "button";
    button.className = "quiet";
    button.dataset.checkColors = finding.colors.join(" ");
    button.textContent = `${which}: ${says}${finding.distance === null ? "" : ` (${finding.distance.toFixed(4)})`}`;
    const item = document.createElement("li");
    item.append(button);
    return item;
  });
  if (items.length === 0) {
    const none = document.createElement("li");
    none.textContent = "No findings.";
    items.push(none);
  }
  checkFindings.replaceChildren(...items);
  const points = core.slot_curves(colors);
  slotCurves.setAttribute("aria-label", `Oklab lightness, chroma and hue of slot ${slot}'s colors`);
  slotCurves.replaceChildren(...CURVES.flatMap(([name, most], curve) => {
    const at = points.map((/** @type {number[]} */ p, /** @type {number} */ i) => [4 + i * 10, 46 - Math.min(1, p[curve] / most) * 42]);
    const line = document.createElementNS(SVG, "polyline");
    line.setAttribute("points", at.join(" "));
    line.setAttribute("class", name);
    return [line, ...at.map(([x, y], i) => {
      const dot = document.createElementNS(SVG, "circle");
      dot.setAttribute("cx", String(x));
      dot.setAttribute("cy", String(y));
      dot.setAttribute("r", "2.5");
      dot.setAttribute("class", name);
      dot.dataset.index = String(i);
      return dot;
    })];
  }));
}

/**
 * The colors a click at `target` in the panel selects: a finding's, or a
 * point's; null for none.
 * @param {Element} target
 */
export function checkColorsAt(target) {
  const finding = target.closest("[data-check-colors]");
  if (finding instanceof HTMLElement) return finding.dataset.checkColors.split(" ").map(Number);
  const dot = target.closest("circle[data-index]");
  return dot instanceof SVGElement ? [Number(dot.dataset.index)] : null;
}
