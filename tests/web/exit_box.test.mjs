// SPDX-License-Identifier: MIT
// The exit box on the page, which must not block the page: "Esci" asks
// "Vuoi VERAMENTE uscire?"; "Annulla" closes the box and the program still
// answers; "OK" ends the program, and the page then says it has ended and
// how to start it again.

import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { findWords } from './lib/screen.mjs';
import { waitFor } from './lib/wait.mjs';
import { closeServed, openServed } from './lib/served.mjs';

let site;
let program;
before(async () => {
    ({ site, program } = await openServed({ lang: 'it-IT' }));
});
after(() => closeServed({ site, program }));

// The part of the page where the exit box opens, over the main window
// (tesseract misses the small faces' words in a whole page).
function aroundMainWindow() {
    const place = program.windows.FrmEclisse;
    return { x: place.x, y: Math.max(0, place.y - 30), width: place.width, height: place.height + 30 };
}

// Waits for the exit box: its question and its two buttons, read off the
// screen; returns the buttons' captions as found, with their places.
async function waitForExitBox() {
    const found = await waitFor(
        program.page,
        'the exit box with its question, OK and Annulla',
        async () => {
            const words = await findWords(await program.shot(), aroundMainWindow());
            const text = words.map((word) => word.text).join(' ');
            const ok = words.find((word) => word.text === 'OK');
            const cancel = words.find((word) => word.text === 'Annulla');
            return { ok: /VERAMENTE/.test(text) && !!ok && !!cancel, seen: text.slice(0, 300), buttons: { ok, cancel } };
        },
        { interval: 300 },
    );
    return found.buttons;
}

async function click(word) {
    await program.page.mouse.click(word.x + Math.floor(word.width / 2), word.y + Math.floor(word.height / 2));
}

async function exitBoxShown() {
    const words = await findWords(await program.shot(), aroundMainWindow());
    return words.some((word) => /VERAMENTE/.test(word.text));
}

test('"Annulla" closes the exit box, and the program still answers', async () => {
    await program.press('CmdEsci');
    const { cancel } = await waitForExitBox();
    await click(cancel);
    await waitFor(program.page, 'the exit box gone', async () => ({ ok: !(await exitBoxShown()), seen: 'the box' }));
    await program.retype('TxtISO', '400');
    await program.waitForText('lblRisultato', '1/1553 di secondo');
    assert.equal(await program.page.evaluate(() => document.body.dataset.state), 'running');
});

test('"OK" ends the program, and the page says it has ended and how to start it again', async () => {
    await program.press('CmdEsci');
    const { ok } = await waitForExitBox();
    await click(ok);
    const ended = await waitFor(program.page, 'the page saying the program has ended', async () => {
        const text = await program.page.evaluate(() => document.body.innerText);
        return { ok: /Win Ombrafot è terminato/.test(text), seen: JSON.stringify(text.slice(0, 300)), text };
    });
    assert.match(ended.text, /avviarlo di nuovo/i, 'the page does not say how to start the program again');
    // What the screen shows: the message, and the windows gone.
    const words = (await findWords(await program.shot())).map((word) => word.text).join(' ');
    assert.match(words, /terminato/, `the screen reads: ${words}`);
    await program.waitForWindowGone('FrmEclisse');
});
