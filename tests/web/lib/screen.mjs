// SPDX-License-Identifier: MIT
// What the page shows, read from the browser's own screenshots: a WebGL
// canvas cannot be read back from the page's script once drawn, but the
// DevTools screenshot holds what the user sees. Pictures are compared
// pixel for pixel; text is read with tesseract's Italian model.

import { execFile } from 'node:child_process';
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { mkdtemp, rm, writeFile } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { promisify } from 'node:util';
import { PNG } from './modules.mjs';

const run = promisify(execFile);

export async function screenshot(page) {
    return PNG.sync.read(Buffer.from(await page.screenshot({ type: 'png', captureBeyondViewport: false })));
}

export function readPicture(file) {
    return PNG.sync.read(readFileSync(file));
}

export function writePicture(file, picture) {
    mkdirSync(path.dirname(file), { recursive: true });
    writeFileSync(file, PNG.sync.write(picture));
}

export function pixel(picture, x, y) {
    const i = (y * picture.width + x) * 4;
    return [picture.data[i], picture.data[i + 1], picture.data[i + 2]];
}

export function crop(picture, { x, y, width, height }) {
    const out = new PNG({ width, height });
    for (let row = 0; row < height; row += 1) {
        const from = ((y + row) * picture.width + x) * 4;
        picture.data.copy(out.data, row * width * 4, from, from + width * 4);
    }
    return out;
}

// The pixels of two pictures that differ in colour: { count, first }.
export function difference(a, b) {
    if (a.width !== b.width || a.height !== b.height) {
        return { count: Infinity, first: `sizes ${a.width}×${a.height} and ${b.width}×${b.height}` };
    }
    let count = 0;
    let first = null;
    for (let y = 0; y < a.height; y += 1) {
        for (let x = 0; x < a.width; x += 1) {
            const i = (y * a.width + x) * 4;
            if (a.data[i] !== b.data[i] || a.data[i + 1] !== b.data[i + 1] || a.data[i + 2] !== b.data[i + 2]) {
                count += 1;
                if (!first) first = `(${x}, ${y}): ${pixel(a, x, y)} against ${pixel(b, x, y)}`;
            }
        }
    }
    return { count, first };
}

// Where the needle lies in the haystack, pixel for pixel: every place, in
// reading order. The first row of the needle is matched first, so a search
// over a whole page stays quick.
export function findPicture(haystack, needle, { limit = 4 } = {}) {
    const places = [];
    const w = needle.width;
    const h = needle.height;
    for (let y = 0; y + h <= haystack.height; y += 1) {
        for (let x = 0; x + w <= haystack.width; x += 1) {
            let same = true;
            for (let row = 0; row < h && same; row += 1) {
                const hi = ((y + row) * haystack.width + x) * 4;
                const ni = row * w * 4;
                for (let k = 0; k < w * 4; k += 4) {
                    if (
                        haystack.data[hi + k] !== needle.data[ni + k] ||
                        haystack.data[hi + k + 1] !== needle.data[ni + k + 1] ||
                        haystack.data[hi + k + 2] !== needle.data[ni + k + 2]
                    ) {
                        same = false;
                        break;
                    }
                }
            }
            if (same) {
                places.push({ x, y });
                if (places.length >= limit) return places;
            }
        }
    }
    return places;
}

// Whether every pixel of a region has one colour (a page left blank, a
// frame that is gone).
export function isPlain(picture, region) {
    const part = region ? crop(picture, region) : picture;
    const [r, g, b] = pixel(part, 0, 0);
    for (let i = 0; i < part.data.length; i += 4) {
        if (part.data[i] !== r || part.data[i + 1] !== g || part.data[i + 2] !== b) return false;
    }
    return true;
}

// Scaled up by a whole factor, each pixel a block, inside a margin of
// background: tesseract reads the small bitmap faces far better so, and
// nothing is smoothed into them. With ink, each pixel is made black or white
// by its lightness against the ink's: dark text on a light ground.
// invert: light text on a dark ground (a title bar), made dark on light.
function scaled(picture, factor, { margin = 0, ink = false, invert = false } = {}) {
    const pad = margin * factor;
    const out = new PNG({ width: picture.width * factor + 2 * pad, height: picture.height * factor + 2 * pad });
    out.data.fill(255);
    for (let y = 0; y < picture.height * factor; y += 1) {
        for (let x = 0; x < picture.width * factor; x += 1) {
            const from = (Math.floor(y / factor) * picture.width + Math.floor(x / factor)) * 4;
            const to = ((y + pad) * out.width + x + pad) * 4;
            if (ink) {
                const light = (picture.data[from] + picture.data[from + 1] + picture.data[from + 2]) / 3;
                const v = light < 140 !== invert ? 0 : 255;
                out.data[to] = v;
                out.data[to + 1] = v;
                out.data[to + 2] = v;
                out.data[to + 3] = 255;
            } else {
                picture.data.copy(out.data, to, from, from + 4);
            }
        }
    }
    return out;
}

// The text of a region, one line or several (tesseract's page modes: 7 a
// single line, 6 a block).
// chars: the only characters tesseract may read (a number's digits and
// signs), or every one.
export async function readText(picture, region, { lines = 1, factor = 4, ink = false, invert = false, chars } = {}) {
    const part = scaled(region ? crop(picture, region) : picture, factor, { margin: 6, ink: ink || invert, invert });
    const folder = await mkdtemp(path.join(os.tmpdir(), 'ombrafot-ocr-'));
    try {
        const file = path.join(folder, 'region.png');
        await writeFile(file, PNG.sync.write(part));
        const only = chars ? ['-c', `tessedit_char_whitelist=${chars}`] : [];
        const { stdout } = await run('tesseract', [file, 'stdout', '-l', 'ita', '--psm', lines === 1 ? '7' : '6', ...only], {
            env: { ...process.env, OMP_THREAD_LIMIT: '1' },
        });
        return stdout.replace(/\s+/g, ' ').trim();
    } finally {
        await rm(folder, { recursive: true, force: true });
    }
}

// The words tesseract finds in a region, each with its box on the page:
// [{ text, x, y, width, height }], for finding a button by its caption.
export async function findWords(picture, region, { factor = 2, ink = true } = {}) {
    const area = region ?? { x: 0, y: 0, width: picture.width, height: picture.height };
    const part = scaled(crop(picture, area), factor, { ink });
    const folder = await mkdtemp(path.join(os.tmpdir(), 'ombrafot-ocr-'));
    try {
        const file = path.join(folder, 'region.png');
        await writeFile(file, PNG.sync.write(part));
        const { stdout } = await run('tesseract', [file, 'stdout', '-l', 'ita', '--psm', '11', 'tsv'], {
            env: { ...process.env, OMP_THREAD_LIMIT: '1' },
            maxBuffer: 16 * 1024 * 1024,
        });
        const words = [];
        for (const line of stdout.split('\n').slice(1)) {
            const f = line.split('\t');
            if (f.length < 12 || f[0] !== '5' || !f[11].trim()) continue;
            words.push({
                text: f[11].trim(),
                x: area.x + Math.floor(Number(f[6]) / factor),
                y: area.y + Math.floor(Number(f[7]) / factor),
                width: Math.ceil(Number(f[8]) / factor),
                height: Math.ceil(Number(f[9]) / factor),
            });
        }
        return words;
    } finally {
        await rm(folder, { recursive: true, force: true });
    }
}
