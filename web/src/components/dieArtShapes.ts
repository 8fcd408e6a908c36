// The drawings of the die icons: outlines, facets, glints and marks in a 32 by 32 box.

export type DieFaces = 4 | 6 | 8 | 10 | 12 | 20 | 100;
export type Tone = 'lit' | 'middle' | 'edge' | 'shade';

export interface Facet {
  tone: Exclude<Tone, 'lit'>;
  path: string;
}

export interface Pip {
  cx: number;
  cy: number;
  ry: number;
}

export interface Digits {
  text: string;
  x: number;
  y: number;
  size: number;
}

export interface Shape {
  outline: string;
  facets: readonly Facet[];
  glint: string;
}

export interface Layer {
  shape: Shape;
  transform?: string;
  digits?: Digits;
  pips?: readonly Pip[];
}

export const PIP_RX = 1.65;

const D10: Shape = {
  outline: 'M16 2 28.5 9 31 19 16 30 1 19 3.5 9Z',
  facets: [
    { tone: 'middle', path: 'M3.5 9 16 2V6L4.5 13.5Z' },
    { tone: 'edge', path: 'M16 2 28.5 9 27.5 13.5 16 6Z' },
    { tone: 'middle', path: 'M3.5 9 4.5 13.5 1 19Z M28.5 9 31 19 27.5 13.5Z' },
    { tone: 'edge', path: 'M1 19 4.5 13.5 16 30Z' },
    { tone: 'shade', path: 'M27.5 13.5 31 19 16 30Z' },
  ],
  glint: 'M1 19 3.5 9 16 2 28.5 9M16 30 4.5 13.5 16 6 27.5 13.5',
};

export const DIE_LAYERS: Readonly<Record<DieFaces, readonly Layer[]>> = {
  4: [
    {
      shape: {
        outline: 'M16 2 31 24.5 23 29 1 26Z',
        facets: [{ tone: 'edge', path: 'M16 2 31 24.5 23 29Z' }],
        glint: 'M1 26 16 2 23 29',
      },
      digits: { text: '4', x: 13.5, y: 23, size: 14 },
    },
  ],
  6: [
    {
      shape: {
        outline: 'M16 1.5 29 8.5V23.5L16 30.5 3 23.5V8.5Z',
        facets: [
          { tone: 'middle', path: 'M3 8.5 16 15.5V30.5L3 23.5Z' },
          { tone: 'edge', path: 'M16 15.5 29 8.5V23.5L16 30.5Z' },
        ],
        glint: 'M3 23.5V8.5L16 1.5 29 8.5 16 15.5 3 8.5M16 15.5V30.5',
      },
      pips: [
        { cx: 11, cy: 8.5, ry: 1.1 },
        { cx: 16, cy: 6, ry: 1.1 },
        { cx: 21, cy: 8.5, ry: 1.1 },
        { cx: 16, cy: 11, ry: 1.1 },
        { cx: 9.5, cy: 19.5, ry: 1.9 },
        { cx: 20, cy: 24, ry: 1.9 },
        { cx: 25, cy: 15, ry: 1.9 },
      ],
    },
  ],
  8: [
    {
      shape: {
        outline: 'M16 1 29.5 15 26 21 16 31 6 21 2.5 15Z',
        facets: [
          { tone: 'middle', path: 'M16 1 2.5 15 6 21Z' },
          { tone: 'edge', path: 'M16 1 29.5 15 26 21Z' },
          { tone: 'shade', path: 'M6 21H26L16 31Z' },
        ],
        glint: 'M2.5 15 16 1 6 21H26',
      },
      digits: { text: '8', x: 16, y: 19, size: 12 },
    },
  ],
  10: [{ shape: D10, digits: { text: '10', x: 16, y: 18.5, size: 11.5 } }],
  12: [
    {
      shape: {
        outline: 'M16 1 25 4 30.5 11.5V20.5L25 28 16 31 7 28 1.5 20.5V11.5L7 4Z',
        facets: [
          { tone: 'middle', path: 'M16 1 7 4 1.5 11.5 5.5 13 16 5.5Z' },
          { tone: 'edge', path: 'M16 1 25 4 30.5 11.5 26.5 13 16 5.5Z' },
          { tone: 'edge', path: 'M1.5 11.5 5.5 13 9.5 24.5 7 28 1.5 20.5Z' },
          { tone: 'shade', path: 'M30.5 11.5 26.5 13 22.5 24.5 25 28 30.5 20.5Z' },
          { tone: 'shade', path: 'M9.5 24.5H22.5L25 28 16 31 7 28Z' },
        ],
        glint: 'M1.5 20.5V11.5L7 4 16 1 25 4M9.5 24.5 5.5 13 16 5.5 26.5 13',
      },
      digits: { text: '12', x: 16, y: 20.5, size: 12 },
    },
  ],
  20: [
    {
      shape: {
        outline: 'M16 1 29 7.5 31 19.5 23 28 16 31 9 28 1 19.5 3 7.5Z',
        facets: [
          { tone: 'middle', path: 'M16 1 3 7.5 5 18.5Z M5 18.5 1 19.5 9 28 16 25.5Z' },
          { tone: 'edge', path: 'M3 7.5 1 19.5 5 18.5Z M16 1 29 7.5 27 18.5Z' },
          { tone: 'edge', path: 'M5 18.5H27L16 25.5Z' },
          { tone: 'shade', path: 'M27 18.5 31 19.5 23 28 16 25.5Z M9 28 16 25.5 23 28 16 31Z' },
        ],
        glint: 'M1 19.5 3 7.5 16 1 29 7.5M16 1 5 18.5H27M1 19.5 5 18.5',
      },
      digits: { text: '20', x: 16, y: 17, size: 10.25 },
    },
  ],
  100: [
    {
      shape: D10,
      transform: 'translate(11 0) scale(.75) rotate(8 16 16)',
      digits: { text: '00', x: 16, y: 18.5, size: 11 },
    },
    {
      shape: D10,
      transform: 'translate(-3 8) scale(.75) rotate(-8 16 16)',
      digits: { text: '0', x: 16, y: 19.5, size: 14 },
    },
  ],
};
