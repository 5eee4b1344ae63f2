// SPDX-License-Identifier: MIT
// A site published without its .wasm, or with a damaged one, shows a clear
// message on the page instead of a blank page or a bar that never ends.

import assert from 'node:assert/strict';
import { after, test } from 'node:test';
import { launchBrowser } from './lib/browser.mjs';
import { kSiteDir } from './lib/program.mjs';
import { findWords, isPlain, screenshot } from './lib/screen.mjs';
import { kLoadLimit, waitFor } from './lib/wait.mjs';
import { serveSite } from './lib/site.mjs';

const open = [];
after(async () => {
    for (const thing of open) await thing.close();
});

const kCases = [
    ['a site without its .wasm', 'no-wasm', /Il sito non contiene il programma/],
    ['a site with a damaged .wasm', 'damaged-wasm', /danneggiato o incompleto/],
];

for (const [what, mode, message] of kCases) {
    test(`${what} says so on the page`, async () => {
        const site = await serveSite(kSiteDir, { mode });
        open.push(site);
        const session = await launchBrowser({ lang: 'it-IT' });
        open.push(session);
        const page = await session.newPage();
        await page.goto(site.url, { waitUntil: 'load' });
        const shown = await waitFor(
            page,
            `the message for ${what}`,
            async () => {
                const text = await page.evaluate(() => document.body.innerText);
                return { ok: message.test(text), seen: JSON.stringify(text.slice(0, 300)), text };
            },
            { limit: kLoadLimit },
        );
        assert.match(shown.text, /Win Ombrafot non può partire/);
        // On the screen, not only in the page's text: the heading is read
        // off the screenshot, and the page is not one colour.
        const shot = await screenshot(page);
        assert.ok(!isPlain(shot), 'the page is blank');
        const words = (await findWords(shot)).map((word) => word.text).join(' ');
        assert.match(words, /partire/, `the screen reads: ${words}`);
    });
}
