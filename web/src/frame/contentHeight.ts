// The height the frame needs to show its page without scrolling, in whole pixels.
//
// The panel's scrollHeight is rounded to a whole pixel and can fall up to half a pixel short of
// its content. Granted that height, the panel overflows by the rest, which on a 2x screen is a
// whole device pixel: enough for a scrollbar, which narrows the page. So the page box, measured
// exactly, counts too.

export interface FrameBoxes {
  /** The frame's height now. */
  frame: number;
  /** The panel's visible height now. */
  panel: number;
  /** The panel's scrollHeight (whole pixels). */
  panelScrollHeight: number;
  /** The page box's height with the panel's top and bottom padding. */
  panelContent: number;
}

export function contentHeight(boxes: FrameBoxes): number {
  return Math.ceil(boxes.frame - boxes.panel + Math.max(boxes.panelScrollHeight, boxes.panelContent));
}
