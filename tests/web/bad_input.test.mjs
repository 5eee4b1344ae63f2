// SPDX-License-Identifier: MIT
// Bad input on the page, as on the desktop: a box left empty, a value out of
// range by the smallest step a single cannot hold, letters, the wrong
// separator. Each shows "Errore!!!" and no time, and the time comes back once
// the box is mended. Under an Italian browser, so the comma is the separator.
// "Errore!!!" is drawn in the program's own bold italic serif, pixel for
// pixel as the golden picture has it.

import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { closeServed, openServed } from './lib/served.mjs';

let site;
let program;
before(async () => {
    ({ site, program } = await openServed({ lang: 'it-IT' }));
});
after(() => closeServed({ site, program }));

const kDefaults = { TxtISO: '100', TxtF: '11', TxtX: '100000' };

// [what, box, text, the time shown, or '' for "Errore!!!"]. The limits at
// full precision: each value outside a limit would be the limit itself, and
// give a time, if it were read as a single.
const kCases = [
    ['an empty ISO', 'TxtISO', '', ''],
    ['an empty f-number', 'TxtF', '', ''],
    ['an empty factor', 'TxtX', '', ''],
    ['letters for the ISO', 'TxtISO', 'abc', ''],
    ['an ISO with the point, not the comma', 'TxtISO', '100.5', ''],
    ['a factor with the point, not the comma', 'TxtX', '1000.5', ''],
    ['an ISO of 9,9999999, below 10', 'TxtISO', '9,9999999', ''],
    ['an ISO of 10,000001', 'TxtISO', '10,000001', '1/38 di secondo'],
    ['an ISO of 10000,0001, above 10000', 'TxtISO', '10000,0001', ''],
    ['an f-number of 200,000001, above 200', 'TxtF', '200,000001', ''],
    ['an f-number of 199,999999', 'TxtF', '199,999999', '0,85 secondi'],
    ['a factor of 0,99999999, below 1', 'TxtX', '0,99999999', ''],
    ['a factor of 1000000030, above 1000000000', 'TxtX', '1000000030', ''],
    ['a factor of 999999999', 'TxtX', '999999999', '25,74 secondi'],
];

for (const [what, box, text, time] of kCases) {
    test(`${what} ${time ? `gives ${time}` : 'is "Errore!!!" and no time'}`, async () => {
        await program.retype(box, text);
        if (time) {
            await program.waitForText('lblRisultato', time);
            assert.equal(await program.read('LblErrore'), '', `"Errore!!!" shows beside ${time}`);
        } else {
            await program.waitForText('LblErrore', 'Errore!!!');
            await program.waitForText('lblRisultato', '');
        }
        // Mended, the time at the defaults comes back.
        await program.retype(box, kDefaults[box]);
        await program.waitForText('lblRisultato', '1/388 di secondo');
        await program.waitForText('LblErrore', '');
    });
}

// The error label as the page draws it: golden/error.png, written by a run
// with OMBRAFOT_WEB_WRITE_GOLDEN=1 and checked by eye ("Errore!!!", bold,
// italic, underlined, in the highlight colour). A face the page lacks
// would be drawn from the toolkit's fallback font instead.
test('"Errore!!!" is drawn in its own face, as the golden picture has it', async () => {
    await program.retype('TxtF', '');
    await program.waitForText('LblErrore', 'Errore!!!');
    const rect = program.rect('LblErrore');
    await program.waitForGolden('error.png', rect, '"Errore!!!"');
    await program.retype('TxtF', kDefaults.TxtF);
    await program.waitForText('LblErrore', '');
});
