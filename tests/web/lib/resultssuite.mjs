// SPDX-License-Identifier: MIT
// The main window's results as the page shows them, under a browser of the
// given language: the decimal separator is the language's (Italian: the
// comma), typed on the main keyboard or with the keypad's decimal key, and
// the other one is no number.

import assert from 'node:assert/strict';
import { after, before, beforeEach, test } from 'node:test';
import { Program, kSiteDir } from './program.mjs';
import { serveSite } from './site.mjs';

export function resultsSuite(lang) {
    const sep = lang.startsWith('it') ? ',' : '.';
    const other = sep === ',' ? '.' : ',';
    const loc = (text) => text.replace('.', sep);
    let site;
    let program;

    before(async () => {
        site = await serveSite(kSiteDir);
        program = await Program.open(site, { lang });
    });
    after(async () => {
        await program?.close();
        await site?.close();
    });
    // Each case starts from the defaults, whatever the one before left.
    beforeEach(async () => {
        await program.choose('OptEclParA');
        await program.retype('TxtISO', '100');
        await program.retype('TxtF', '11');
        await program.retype('TxtX', '100000');
        await program.waitForText('lblRisultato', '1/388 di secondo');
    });

    test('ISO 400 gives 1/1553 di secondo', async () => {
        await program.retype('TxtISO', '400');
        await program.waitForText('lblRisultato', '1/1553 di secondo');
        assert.equal(await program.read('LblErrore'), '');
    });

    test(`the f-number 5${sep}6 is read in the ${lang} notation and gives 1/1498 di secondo`, async () => {
        await program.retype('TxtF', `5${sep}6`);
        await program.waitForText('lblRisultato', '1/1498 di secondo');
    });

    test(`the f-number 5${other}6, with the other separator, is "Errore!!!" and no time`, async () => {
        await program.retype('TxtF', `5${other}6`);
        await program.waitForText('LblErrore', 'Errore!!!');
        await program.waitForText('lblRisultato', '');
        await program.retype('TxtF', `5${sep}6`);
        await program.waitForText('lblRisultato', '1/1498 di secondo');
        await program.waitForText('LblErrore', '');
    });

    // A keyboard's layout gives the keypad's key a point or a comma; either
    // way it types the language's separator, as on the desktop.
    for (const character of ['.', ',']) {
        test(`the keypad's decimal key, "${character}" on the keyboard's layout, types the ${lang} separator "${sep}"`, async () => {
            await program.retype('TxtF', '5');
            await program.keypadDecimal(character);
            await program.type('6');
            // The other separator would be "Errore!!!", no time.
            await program.waitForText('lblRisultato', '1/1498 di secondo');
        });
    }

    test('a phase of totality hides the filter and says to photograph without it, with its time', async () => {
        await program.choose('OptProt');
        await program.waitForText('lblRisultato', '1/499 di secondo');
        await program.waitForText('LblNessunFiltro', 'Fotografare senza filtro', { lines: 2 });
        // The frame's contents and its edge, left of the text that takes
        // its place.
        for (const name of ['LblND', 'LblNDlabel']) {
            assert.ok(await program.isBlank(name), `${name}, in the filter frame, still shows during totality`);
        }
        const edge = { x: 0, y: 0, width: 24, height: 137 };
        assert.ok(await program.isBlank('FrameFiltro', { part: edge }), "the filter frame's edge still shows during totality");
        assert.equal(await program.read('LblFiltroSolare'), '', '"DEVI USARE IL FILTRO SOLARE!!!" still shows');

        // Seconds with decimals are written in the language's notation.
        await program.choose('OptCoronaEsterna');
        await program.retype('TxtF', '8');
        await program.waitForText('lblRisultato', loc('1.05 secondi'));

        await program.choose('OptEclParA');
        await program.retype('TxtF', '11');
        await program.waitForText('lblRisultato', '1/388 di secondo');
        // tesseract reads the bold face's "!!!" as letters of its own.
        await program.waitForText('LblFiltroSolare', (text) => text.startsWith('DEVI USARE IL FILTRO SOLARE'));
        assert.ok(!(await program.isBlank('FrameFiltro', { part: edge })), 'the filter frame did not come back');
        await program.waitForText('LblND', '5');
    });
}
