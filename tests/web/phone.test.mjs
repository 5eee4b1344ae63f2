// SPDX-License-Identifier: MIT
// A phone: a 390×844 screen with touch, three device pixels to the CSS
// pixel, on which the page shows itself shrunk to fit. Tapping a box and typing, tapping a phase and tapping a
// button work, and every control of both windows lies inside the page the
// phone shows, none cut off.

import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { kWindows } from './lib/program.mjs';
import { kLoadLimit } from './lib/wait.mjs';
import { closeServed, openServed } from './lib/served.mjs';

let site;
let program;
before(async () => {
    ({ site, program } = await openServed({ lang: 'it-IT', phone: true, wait: false }));
});
after(() => closeServed({ site, program }));

test('the page sees a phone: a 390×844 screen, three device pixels to the CSS pixel, touch', async () => {
    // Without it every other test here would pass on a desktop's page too.
    const device = await program.page.evaluate(() => ({
        width: screen.width,
        height: screen.height,
        ratio: devicePixelRatio,
        touch: navigator.maxTouchPoints > 0 && matchMedia('(pointer: coarse)').matches,
    }));
    assert.deepEqual(device, { width: 390, height: 844, ratio: 3, touch: true });
});

test('the main window shows whole on the phone, every control inside the visible page', async () => {
    await program.waitForWindow('FrmEclisse', { limit: kLoadLimit });
    const view = await program.page.evaluate(() => ({
        width: window.visualViewport.width,
        height: window.visualViewport.height,
        scale: window.visualViewport.scale,
    }));
    for (const name of Object.keys(kWindows.FrmEclisse.controls)) {
        const rect = program.rect(name);
        assert.ok(
            rect.x >= 0 && rect.y >= 0 && rect.x + rect.width <= view.width && rect.y + rect.height <= view.height,
            `${name} at ${JSON.stringify(rect)} lies outside the ${Math.round(view.width)}×${Math.round(view.height)} page the phone shows`,
        );
    }
});

test('tapping a box moves the typing there: F/ 5,6 gives 1/1498 di secondo, then ISO 400 1/1553', async () => {
    // The ISO box has the focus at the start: typing there after the tap
    // would give another time.
    await program.press('TxtF');
    await program.key('KeyA', { modifiers: ['Control'] });
    await program.type('5,6');
    await program.waitForText('lblRisultato', '1/1498 di secondo');
    await program.press('TxtF');
    await program.key('KeyA', { modifiers: ['Control'] });
    await program.type('11');
    await program.waitForText('lblRisultato', '1/388 di secondo');
    await program.press('TxtISO');
    await program.key('KeyA', { modifiers: ['Control'] });
    await program.type('400');
    await program.waitForText('lblRisultato', '1/1553 di secondo');
});

test('tapping a phase of totality chooses it: 1/1999 di secondo at ISO 400', async () => {
    await program.choose('OptProt');
    await program.waitForText('lblRisultato', '1/1999 di secondo');
    await program.choose('OptEclParA');
    await program.waitForText('lblRisultato', '1/1553 di secondo');
});

test('tapping "Se hai più filtri....." opens the multi-filter window, whole on the page', async () => {
    await program.press('Command2');
    await program.waitForWindow('FrmFiltri');
    const view = await program.page.evaluate(() => ({ width: window.visualViewport.width, height: window.visualViewport.height }));
    for (const name of Object.keys(kWindows.FrmFiltri.controls)) {
        const rect = program.rect(name, 'FrmFiltri');
        assert.ok(rect.x + rect.width <= view.width && rect.y + rect.height <= view.height, `${name} is cut off at ${JSON.stringify(rect)}`);
    }
    await program.press('CmdCalcolaFiltro', { windowName: 'FrmFiltri' });
    await program.waitForText('LblXFiltri', '1000', { windowName: 'FrmFiltri' });
});
