// SPDX-License-Identifier: MIT
// The first frame from navigation, of the bare Qt window's site and of the
// program's, loaded alternately in Debian's Chromium (headless, WebGL
// through SwiftShader), each load in a fresh browser context (no cache, no
// service worker), from a static server on 127.0.0.1.
//
//   node startup-web.mjs [--runs N] [--tsv FILE] BARE_SITE PROGRAM_SITE
//
// The first frame is found the same way for both: the browser's screencast
// hands over every frame it draws with the time it was drawn; the first one
// holding a window of 539×459 (both windows have that size) with something
// drawn in it is the first frame, timed from the page's navigation start
// (performance.timeOrigin). One unmeasured load of each comes first. Prints
// the medians, their ratio, and the .wasm's sizes raw, with gzip (zlib, level 9) and with
// brotli -q 11.

import { execFileSync } from 'node:child_process';
import { readFileSync, statSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { gzipSync } from 'node:zlib';
import { launchBrowser } from '../../tests/web/lib/browser.mjs';
import { PNG } from '../../tests/web/lib/modules.mjs';
import { findClientArea } from '../../tests/web/lib/program.mjs';
import { isPlain } from '../../tests/web/lib/screen.mjs';
import { serveSite } from '../../tests/web/lib/site.mjs';

const args = process.argv.slice(2);
let runs = 15;
let tsv = null;
const sites = [];
while (args.length) {
    const arg = args.shift();
    if (arg === '--runs') runs = Number(args.shift());
    else if (arg === '--tsv') tsv = args.shift();
    else sites.push(arg);
}
if (sites.length !== 2 || !(runs >= 1)) {
    console.error('usage: startup-web.mjs [--runs N] [--tsv FILE] BARE_SITE PROGRAM_SITE');
    process.exit(2);
}
const kSize = { width: 539, height: 459 };
const kLimit = 60000;

// One load: the milliseconds from navigation start to the first frame that
// shows the window.
async function firstFrame(session, url) {
    const context = await session.browser.createBrowserContext();
    try {
        const page = await context.newPage();
        const client = await page.createCDPSession();
        const frames = [];
        client.on('Page.screencastFrame', (frame) => {
            frames.push(frame);
            client.send('Page.screencastFrameAck', { sessionId: frame.sessionId }).catch(() => {});
        });
        await client.send('Page.startScreencast', { format: 'png', everyNthFrame: 1 });
        await page.goto(url, { waitUntil: 'load' });
        const origin = await page.evaluate(() => performance.timeOrigin);
        const started = Date.now();
        let checked = 0;
        for (;;) {
            while (checked < frames.length) {
                const frame = frames[checked];
                checked += 1;
                const picture = PNG.sync.read(Buffer.from(frame.data, 'base64'));
                const places = findClientArea(picture, kSize);
                if (places.length === 1 && !isPlain(picture, places[0])) {
                    await client.send('Page.stopScreencast');
                    return frame.metadata.timestamp * 1000 - origin;
                }
            }
            if (Date.now() - started > kLimit) {
                throw new Error(`${url}: no frame with a ${kSize.width}×${kSize.height} window within ${kLimit / 1000} s (${frames.length} frames)`);
            }
            await new Promise((resolve) => setTimeout(resolve, 20));
        }
    } finally {
        await context.close();
    }
}

function median(values) {
    const sorted = [...values].sort((a, b) => a - b);
    const mid = Math.floor(sorted.length / 2);
    return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
}

function sizes(site) {
    const wasm = readFileSync(path.join(site, readFileSync(path.join(site, 'index.html'), 'utf8').match(/const wasmFile = "([^"]+)"/)[1]));
    const brotli = execFileSync('brotli', ['-q', '11', '-c'], { input: wasm, maxBuffer: 256 * 1024 * 1024 });
    return { raw: wasm.length, gzip: gzipSync(wasm, { level: 9 }).length, brotli: brotli.length };
}

const served = [];
const session = await launchBrowser({ lang: 'it-IT' });
try {
    for (const site of sites) {
        statSync(path.join(site, 'index.html'));
        served.push(await serveSite(site));
    }
    const times = [[], []];
    for (let run = 0; run <= runs; run += 1) {
        for (let which = 0; which < 2; which += 1) {
            // The first round warms the browser and the server, unmeasured.
            const ms = await firstFrame(session, served[which].url);
            if (run > 0) times[which].push(ms);
        }
    }
    const bare = median(times[0]);
    const ours = median(times[1]);
    const [bareSize, ourSize] = sites.map(sizes);
    const rows = [
        ['first_frame_ms', bare.toFixed(1), ours.toFixed(1), (ours / bare).toFixed(3)],
        ['wasm_bytes', bareSize.raw, ourSize.raw, (ourSize.raw / bareSize.raw).toFixed(3)],
        ['wasm_gzip_bytes', bareSize.gzip, ourSize.gzip, (ourSize.gzip / bareSize.gzip).toFixed(3)],
        ['wasm_brotli_bytes', bareSize.brotli, ourSize.brotli, (ourSize.brotli / bareSize.brotli).toFixed(3)],
    ];
    console.log(`first frame from navigation, median of ${runs} alternating loads of each:`);
    console.log(`  bare window ${bare.toFixed(1)} ms, Win Ombrafot ${ours.toFixed(1)} ms, ratio ${(ours / bare).toFixed(2)}×`);
    console.log(`  every load, bare: ${times[0].map((t) => t.toFixed(0)).join(' ')}`);
    console.log(`  every load, ours: ${times[1].map((t) => t.toFixed(0)).join(' ')}`);
    console.log(`.wasm: bare ${bareSize.raw} B (gzip ${bareSize.gzip}, brotli ${bareSize.brotli}); ours ${ourSize.raw} B (gzip ${ourSize.gzip}, brotli ${ourSize.brotli}); brotli ratio ${(ourSize.brotli / bareSize.brotli).toFixed(2)}×`);
    if (tsv) writeFileSync(tsv, rows.map((row) => row.join('\t')).join('\n') + '\n');
} finally {
    await session.close();
    for (const site of served) await site.close();
}
