import { describe, expect, it } from 'vitest';
import { contentHeight, type FrameBoxes } from './contentHeight';

describe('contentHeight', () => {
  const cases: [string, FrameBoxes, number][] = [
    // What a 2x screen showed: capped at the rounded height, the panel scrolled by a third of a pixel.
    ['a scroll height rounded down', { frame: 658, panel: 585, panelScrollHeight: 585, panelContent: 585.336 }, 659],
    ['a scroll height rounded up', { frame: 658.6, panel: 585.6, panelScrollHeight: 586, panelContent: 585.6 }, 659],
    ['whole pixels', { frame: 600, panel: 527, panelScrollHeight: 527, panelContent: 527 }, 600],
    [
      'a capped frame whose panel scrolls',
      { frame: 420, panel: 347, panelScrollHeight: 585, panelContent: 585.3 },
      659,
    ],
    ['content beyond the page box', { frame: 500, panel: 427, panelScrollHeight: 640, panelContent: 600 }, 713],
  ];
  it.each(cases)('%s', (_name, boxes, expected) => {
    expect(contentHeight(boxes)).toBe(expected);
  });
});
