// SPDX-License-Identifier: MIT
// Every wait polls for a state and gives up after a bound, saying what it
// saw last; a failure leaves the page's screenshot behind.

import { mkdirSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { consoleLines } from './browser.mjs';

// A loaded machine (the other stages of the test command, other builds)
// slows the browser; OMBRAFOT_WEB_WAIT_SCALE stretches every bound.
const kScale = Number(process.env.OMBRAFOT_WEB_WAIT_SCALE || 1);
export const kLoadLimit = 60000 * kScale;
export const kStepLimit = 15000 * kScale;

let saved = 0;

// Saves the page as it is now, with its console, into the test's failure
// folder, and returns the picture's path.
export async function keepScreenshot(page, what) {
    const folder = process.env.OMBRAFOT_WEB_FAILURES || path.resolve('web-failures');
    mkdirSync(folder, { recursive: true });
    saved += 1;
    const base = path.join(folder, `${String(saved).padStart(2, '0')}-${what.replace(/[^\w.-]+/g, '_').slice(0, 80)}`);
    try {
        writeFileSync(`${base}.png`, await page.screenshot({ type: 'png' }));
    } catch (error) {
        writeFileSync(`${base}.png.txt`, `no screenshot: ${error.message}\n`);
    }
    writeFileSync(`${base}.console.txt`, consoleLines(page).join('\n') + '\n');
    return `${base}.png`;
}

// probe() returns { ok, seen }: seen says what the page shows, for the
// message. Returns the last probe's result once ok.
export async function waitFor(page, what, probe, { limit = kStepLimit, interval = 100 } = {}) {
    const started = Date.now();
    let last = { ok: false, seen: 'nothing yet' };
    for (;;) {
        try {
            last = await probe();
        } catch (error) {
            last = { ok: false, seen: `the probe failed: ${error.message}` };
        }
        if (last.ok) return last;
        if (Date.now() - started > limit) break;
        await sleep(interval);
    }
    const picture = await keepScreenshot(page, what);
    throw new Error(`${what}: not seen within ${limit / 1000} s; last seen: ${last.seen} (screenshot: ${picture})`);
}
