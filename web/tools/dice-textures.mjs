#!/usr/bin/env node
// Draws the two dice textures from seeded noise, so that every byte has a known source:
// copper.png, the copper die face (warm metal with brushed streaks and a light patina), and
// bump.png, the faces' fine relief (near white, so that the numbers, drawn black, sink in).
// Run from web/ with the project's Node (it imports a TypeScript module): node
// tools/dice-textures.mjs. The output is the same on every run.
import { Buffer } from 'node:buffer';
import { writeFileSync } from 'node:fs';
import { deflateSync } from 'node:zlib';
import { fileURLToPath } from 'node:url';
import { mulberry32 } from '../src/dice/mulberry32.ts';

const SIZE = 256;
const OUT = fileURLToPath(new URL('../src/dice/textures/', import.meta.url));

// Smooth value noise on a grid of `cells` per side, wrapping at the edges so the texture tiles.
function valueNoise(seed, cells) {
  const random = mulberry32(seed);
  const grid = Array.from({ length: cells * cells }, () => random());
  const at = (x, y) => grid[((y + cells) % cells) * cells + ((x + cells) % cells)];
  const smooth = (t) => t * t * (3 - 2 * t);
  return (u, v) => {
    const x = u * cells;
    const y = v * cells;
    const x0 = Math.floor(x);
    const y0 = Math.floor(y);
    const fx = smooth(x - x0);
    const fy = smooth(y - y0);
    const top = at(x0, y0) * (1 - fx) + at(x0 + 1, y0) * fx;
    const bottom = at(x0, y0 + 1) * (1 - fx) + at(x0 + 1, y0 + 1) * fx;
    return top * (1 - fy) + bottom * fy;
  };
}

function fractal(seed, base, octaves) {
  const layers = Array.from({ length: octaves }, (_, i) => valueNoise(seed + i * 7919, base << i));
  return (u, v) => {
    let sum = 0;
    let weight = 0;
    layers.forEach((layer, i) => {
      const w = 1 / (1 << i);
      sum += layer(u, v) * w;
      weight += w;
    });
    return sum / weight;
  };
}

const clamp = (value) => Math.max(0, Math.min(255, Math.round(value)));

function copper() {
  const mottle = fractal(11, 4, 4);
  const patina = fractal(23, 3, 3);
  const streakRandom = mulberry32(37);
  // Brushing: each row gets its own slight brightness, smoothed along the row.
  const rows = Array.from({ length: SIZE }, () => streakRandom() - 0.5);
  const grain = mulberry32(41);
  const pixels = Buffer.alloc(SIZE * SIZE * 3);
  for (let y = 0; y < SIZE; y++) {
    for (let x = 0; x < SIZE; x++) {
      const u = x / SIZE;
      const v = y / SIZE;
      const light = 0.82 + 0.28 * (mottle(u, v) - 0.5) * 2 + rows[y] * 0.1 + (grain() - 0.5) * 0.05;
      // Where the patina noise peaks, the metal darkens towards brown.
      const aged = Math.max(0, patina(u, v) - 0.62) * 1.6;
      const r = (214 - 60 * aged) * light;
      const g = (122 - 35 * aged) * light;
      const b = (62 - 12 * aged) * light;
      const at = (y * SIZE + x) * 3;
      pixels[at] = clamp(r);
      pixels[at + 1] = clamp(g);
      pixels[at + 2] = clamp(b);
    }
  }
  return pixels;
}

function bump() {
  const relief = fractal(53, 8, 3);
  const grain = mulberry32(59);
  const pixels = Buffer.alloc(SIZE * SIZE * 3);
  for (let y = 0; y < SIZE; y++) {
    for (let x = 0; x < SIZE; x++) {
      const level = clamp(236 + (relief(x / SIZE, y / SIZE) - 0.5) * 30 + (grain() - 0.5) * 10);
      const at = (y * SIZE + x) * 3;
      pixels.fill(level, at, at + 3);
    }
  }
  return pixels;
}

const CRC_TABLE = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});

function crc32(bytes) {
  let c = 0xffffffff;
  for (const byte of bytes) c = CRC_TABLE[(c ^ byte) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

function chunk(type, data) {
  const length = Buffer.alloc(4);
  length.writeUInt32BE(data.length);
  const body = Buffer.concat([Buffer.from(type, 'ascii'), data]);
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(body));
  return Buffer.concat([length, body, crc]);
}

// An 8-bit RGB PNG, every row unfiltered.
function png(pixels) {
  const header = Buffer.alloc(13);
  header.writeUInt32BE(SIZE, 0);
  header.writeUInt32BE(SIZE, 4);
  header.set([8, 2, 0, 0, 0], 8);
  const rows = Buffer.alloc(SIZE * (SIZE * 3 + 1));
  for (let y = 0; y < SIZE; y++) pixels.copy(rows, y * (SIZE * 3 + 1) + 1, y * SIZE * 3, (y + 1) * SIZE * 3);
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', header),
    chunk('IDAT', deflateSync(rows, { level: 9 })),
    chunk('IEND', Buffer.alloc(0)),
  ]);
}

writeFileSync(`${OUT}copper.png`, png(copper()));
writeFileSync(`${OUT}bump.png`, png(bump()));
