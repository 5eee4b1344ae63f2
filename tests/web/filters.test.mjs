// SPDX-License-Identifier: MIT
// The multi-filter window on the page: opened from the keyboard, floating
// beside the main window with its own title, computed on request, and its
// factor handed back to the main window, which then shows the factor, its ND
// and the new time (the desktop's figures: 200 X with the second filter's
// ND 1 make 2000 X, ND 3,3, and 1/19421 di secondo).

import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { kWindows } from './lib/program.mjs';
import { closeServed, openServed } from './lib/served.mjs';

let site;
let program;
before(async () => {
    ({ site, program } = await openServed({ lang: 'it-IT' }));
});
after(() => closeServed({ site, program }));

// Where the desktop puts the multi-filter window's client area on the screen.
const kFiltersPlace = kWindows.FrmFiltri.place;

test('the multi-filter window opens from the keyboard at its place, with its title', async () => {
    // From the ISO box, the tab order goes through F/, the phase and the
    // factor to "Se hai più filtri.....", which Space presses.
    await program.press('TxtISO');
    for (let i = 0; i < 4; i += 1) await program.key('Tab');
    await program.key('Space');
    const filters = await program.waitForWindow('FrmFiltri');
    const origin = await program.screenOrigin();
    assert.deepEqual(
        { x: filters.x - origin.x, y: filters.y - origin.y },
        kFiltersPlace,
        'the multi-filter window is not at its place on the screen',
    );
    const title = await program.readTitle('FrmFiltri');
    assert.ok(
        title.some((reading) => reading.includes(kWindows.FrmFiltri.title)),
        `its title bar reads ${JSON.stringify(title)}`,
    );
});

test('Enter in a filter computes the combination: 200 X and ND 1 make 2000 X, ND 3,3', async () => {
    await program.key('KeyA', { modifiers: ['Control'] });
    await program.type('200');
    await program.key('Enter');
    await program.waitForText('LblXFiltri', '2000', { windowName: 'FrmFiltri' });
    await program.waitForText('LblNDFiltri', '3,3', { windowName: 'FrmFiltri' });
});

test('"Calcola valore dei filtri" computes anew after a change, and only then', async () => {
    await program.retype('TxtFi_0', '100', 'FrmFiltri');
    // Typing alone does not compute.
    await program.waitForText('LblXFiltri', '2000', { windowName: 'FrmFiltri' });
    await program.press('CmdCalcolaFiltro', { windowName: 'FrmFiltri' });
    await program.waitForText('LblXFiltri', '1000', { windowName: 'FrmFiltri' });
    await program.waitForText('LblNDFiltri', '3', { windowName: 'FrmFiltri' });
    await program.retype('TxtFi_0', '200', 'FrmFiltri');
    await program.press('CmdCalcolaFiltro', { windowName: 'FrmFiltri' });
    await program.waitForText('LblXFiltri', '2000', { windowName: 'FrmFiltri' });
});

// The window's own "Errore!!!" (a third of a pixel tighter than the main
// window's) as the page draws it: golden/error-filters.png, written by a run
// with OMBRAFOT_WEB_WRITE_GOLDEN=1 and checked by eye (bold, italic,
// underlined, in the highlight colour). A face the page lacks would be drawn
// from the toolkit's fallback font instead.
test('a filter left empty shows "Errore!!!" in its own face, as the golden picture has it', async () => {
    await program.retype('TxtFi_0', '', 'FrmFiltri');
    await program.press('CmdCalcolaFiltro', { windowName: 'FrmFiltri' });
    await program.waitForText('LblErrore', 'Errore!!!', { windowName: 'FrmFiltri' });
    const rect = program.rect('LblErrore', 'FrmFiltri');
    await program.waitForGolden('error-filters.png', rect, '"Errore!!!"');
    await program.retype('TxtFi_0', '200', 'FrmFiltri');
    await program.press('CmdCalcolaFiltro', { windowName: 'FrmFiltri' });
    await program.waitForText('LblErrore', '', { windowName: 'FrmFiltri' });
    await program.waitForText('LblXFiltri', '2000', { windowName: 'FrmFiltri' });
});

test('the transfer hands 2000 X and ND 3,3 to the main window, which shows 1/19421 di secondo', async () => {
    await program.press('CmdTrasferisci', { windowName: 'FrmFiltri' });
    await program.waitForWindowGone('FrmFiltri');
    await program.waitForText('TxtX', '2000');
    await program.waitForText('LblND', '3,3');
    await program.waitForText('lblRisultato', '1/19421 di secondo');
});
