// The page as a workspace: the selected swatch and the open panel stay in
// view (the art's region refits itself: art_frame.js). On a
// phone the art is held at the top and the selected color's panel is a
// sheet at the bottom; the room they take is kept in CSS variables
// (--art-height, --sheet-height, and --actions-height for the slot actions
// held above the sheet) that page.css keeps the selected swatch clear of.
import { adjustPanel, artPanel, sheet, slotActions, slotList } from "./elements.js";

/** The selected swatch, else the selected slot's number, scrolled into view where hidden. */
export function keepSelectedInView() {
  const target = slotList.querySelector("[data-color][aria-pressed='true']")
    || slotList.querySelector("[data-selected] [data-slot-number]");
  if (target) target.scrollIntoView({ block: "nearest", inline: "nearest" });
}

/** Follows the sizes of the art's panel, the slot actions and the sheet. */
export function followLayout() {
  const root = document.documentElement;
  const held = new ResizeObserver(() => {
    root.style.setProperty("--art-height", `${artPanel.offsetHeight}px`);
    root.style.setProperty("--actions-height", `${slotActions.offsetHeight}px`);
    root.style.setProperty("--sheet-height", `${sheet.offsetHeight}px`);
    keepSelectedInView();
    if (!adjustPanel.hidden) adjustPanel.scrollIntoView({ block: "nearest" });
  });
  for (const element of [artPanel, slotActions, sheet]) held.observe(element);
}
