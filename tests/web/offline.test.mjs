// SPDX-License-Identifier: MIT
// The page after one visit: a reload with the network cut still starts the
// program, from the service worker's cache; and a new version of the site,
// once published, replaces the old one: the page says a new version is
// ready, the next opening is the new one, and the old cache is gone.

import assert from 'node:assert/strict';
import { cp, mkdtemp, readFile, rm, writeFile } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { kSiteDir } from './lib/program.mjs';
import { kLoadLimit, waitFor } from './lib/wait.mjs';
import { closeServed, openServed } from './lib/served.mjs';

let site;
let program;
let nextVersion;
before(async () => {
    ({ site, program } = await openServed({ lang: 'it-IT' }));
});
after(async () => {
    await closeServed({ site, program });
    if (nextVersion) await rm(nextVersion, { recursive: true, force: true });
});

async function waitForWorker(page) {
    await waitFor(
        page,
        'the service worker in control of the page',
        async () => {
            const state = await page.evaluate(async () => ({
                controlled: !!navigator.serviceWorker?.controller,
                caches: await caches.keys(),
            }));
            return { ok: state.controlled && state.caches.length > 0, seen: JSON.stringify(state) };
        },
        { limit: kLoadLimit, interval: 250 },
    );
}

test('with the network cut, a reload still starts the program', async () => {
    const page = program.page;
    await waitForWorker(page);
    site.setMode('cut');
    await page.setOfflineMode(true);
    const response = await page.reload({ waitUntil: 'load', timeout: kLoadLimit });
    assert.ok(response?.fromServiceWorker(), 'the page did not come from the service worker');
    delete program.windows.FrmEclisse;
    await program.waitForWindow('FrmEclisse', { limit: kLoadLimit });
    await program.retype('TxtISO', '400');
    await program.waitForText('lblRisultato', '1/1553 di secondo');
    await page.setOfflineMode(false);
    site.setMode('normal');
});

test('a new version of the site replaces the old one after a reload', async () => {
    const page = program.page;
    const oldCaches = await page.evaluate(() => caches.keys());
    // The new version: the same site with a page of its own and a service
    // worker whose cache has a new name, as a new build's hash gives it.
    nextVersion = await mkdtemp(path.join(os.tmpdir(), 'ombrafot-site-next-'));
    await cp(kSiteDir, nextVersion, { recursive: true });
    const worker = path.join(nextVersion, 'sw.js');
    const workerText = await readFile(worker, 'utf8');
    assert.match(workerText, /winombrafot-[\w]+/, 'the service worker names no cache');
    await writeFile(worker, workerText.replace(/(winombrafot-[\w]+)/, '$1next'));
    const index = path.join(nextVersion, 'index.html');
    await writeFile(index, (await readFile(index, 'utf8')).replace(/<title>([^<]*)<\/title>/, '<title>$1 (nuova versione)</title>'));
    site.root = nextVersion;

    // The page open now finds the new version and says it is ready.
    await page.reload({ waitUntil: 'load', timeout: kLoadLimit });
    await waitFor(
        page,
        'the notice of a new version',
        async () => {
            const text = await page.evaluate(() => document.body.innerText);
            return { ok: /nuova versione/.test(text), seen: JSON.stringify(text.slice(-200)) };
        },
        { limit: kLoadLimit },
    );
    // The next opening is the new version, the program starts, and only the
    // new cache is left.
    await page.reload({ waitUntil: 'load', timeout: kLoadLimit });
    assert.match(await page.title(), /nuova versione/);
    delete program.windows.FrmEclisse;
    await program.waitForWindow('FrmEclisse', { limit: kLoadLimit });
    const caches = await waitFor(page, 'the old cache deleted', async () => {
        const names = await page.evaluate(() => caches.keys());
        return { ok: names.length === 1 && !oldCaches.includes(names[0]), seen: JSON.stringify(names), names };
    });
    assert.match(caches.names[0], /next$/);
});
