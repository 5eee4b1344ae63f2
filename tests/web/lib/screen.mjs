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

// Scaled up by a whole factor, each pixel a block: tesseract reads the
// small bitmap faces far better so, and nothing is smoothed into them.
function scaled(picture, factor) {
    const out = new PNG({ width: picture.width * factor, height: picture.height * factor });
    for (let y = 0; y < out.height; y += 1) {
        for (let x = 0; x < out.width; x += 1) {
            const from = (Math.floor(y / factor) * picture.width + Math.floor(x / factor)) * 4;
            picture.data.copy(out.data, (y * out.width + x) * 4, from, from + 4);
        }
    }
    return out;
}

// The text of a region, one line or several (tesseract's page modes: 7 a
// single line, 6 a block).
export async function readText(picture, region, { lines = 1, factor = 4 } = {}) {
    const part = scaled(region ? crop(picture, region) : picture, factor);
    const folder = await mkdtemp(path.join(os.tmpdir(), 'ombrafot-ocr-'));
    try {
        const file = path.join(folder, 'region.png');
        await writeFile(file, PNG.sync.write(part));
        const { stdout } = await run('tesseract', [file, 'stdout', '-l', 'ita', '--psm', lines === 1 ? '7' : '6'], {
            env: { ...process.env, OMP_THREAD_LIMIT: '1' },
        });
        return stdout.replace(/\s+/g, ' ').trim();
    } finally {
        await rm(folder, { recursive: true, force: true });
    }
}
