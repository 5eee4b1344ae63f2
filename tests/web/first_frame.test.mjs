// SPDX-License-Identifier: MIT
// The page's first frame: the main window floats on the page at its own
// size, whole, with its title bar and title, not shown full screen, and
// shows the start state (ISO 100, F/ 11, factor 100000, ND 5, 1/388 di
// secondo, the solar filter's warning).

import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { findClientArea, kWindows } from './lib/program.mjs';
import { isPlain } from './lib/screen.mjs';
import { closeServed, openServed } from './lib/served.mjs';

let site;
let program;
let shot;
before(async () => {
    ({ site, program } = await openServed({ lang: 'it-IT' }));
    shot = await program.shot();
});
after(() => closeServed({ site, program }));

test('the main window is on the page whole, at its own size, with its title', async () => {
    const place = program.windows.FrmEclisse;
    const { size, title } = kWindows.FrmEclisse;
    assert.deepEqual(findClientArea(shot, size), [place], 'the main window shows more than once');
    const viewport = program.page.viewport();
    assert.ok(
        place.x >= 0 && place.y >= 24 && place.x + size.width <= viewport.width && place.y + size.height <= viewport.height,
        `the window at ${JSON.stringify(place)} is not whole inside the ${viewport.width}×${viewport.height} page`,
    );
    // The title bar, drawn by the toolkit above the client area.
    const bar = { x: place.x, y: place.y - 24, width: size.width, height: 24 };
    assert.ok(!isPlain(shot, bar), `nothing is drawn above the window, where its title bar belongs`);
    const readings = await program.readTitle('FrmEclisse');
    assert.ok(
        readings.some((reading) => reading.includes(title)),
        `the title bar reads ${JSON.stringify(readings)}, not "${title}"`,
    );
});

test('the window is not shown full screen: the page shows around it', async () => {
    const place = program.windows.FrmEclisse;
    const { size } = kWindows.FrmEclisse;
    const viewport = program.page.viewport();
    // Room on the page beside and below the window, none of it the window's.
    assert.ok(place.x + size.width + 40 < viewport.width || place.y + size.height + 40 < viewport.height);
    const pageBelow = { x: 0, y: Math.min(viewport.height - 10, place.y + size.height + 20), width: 10, height: 10 };
    const pageRight = { x: viewport.width - 10, y: place.y, width: 10, height: 10 };
    const windowColour = [...shot.data.subarray((place.y * shot.width + place.x) * 4, (place.y * shot.width + place.x) * 4 + 3)];
    for (const region of [pageBelow, pageRight]) {
        const at = (region.y * shot.width + region.x) * 4;
        assert.notDeepEqual([...shot.data.subarray(at, at + 3)], windowColour, `the window's background reaches ${JSON.stringify(region)}`);
    }
});

// The start state's client area as the page draws it, pixel for pixel:
// golden/first-frame.png, written by a run with OMBRAFOT_WEB_WRITE_GOLDEN=1
// and checked by eye (its texts: ISO 100, F/ 11, 100000, ND 5, 1/388 di
// secondo). The text cursor blinks in the ISO box: the frame is taken again
// until one matches.
test('the first frame shows the start state, as the golden picture has it', async () => {
    const place = program.windows.FrmEclisse;
    await program.waitForGolden('first-frame.png', place, 'the start state');
});

test('the first frame reads as the start state', async () => {
    const expected = { TxtX: '100000', LblND: '5', lblRisultato: '1/388 di secondo', LblErrore: '' };
    for (const [name, text] of Object.entries(expected)) {
        await program.waitForText(name, text);
    }
    await program.waitForText('LblFiltroSolare', (text) => text.startsWith('DEVI USARE IL FILTRO SOLARE'));
});
