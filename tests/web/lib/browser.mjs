// SPDX-License-Identifier: MIT
// Debian's Chromium, headless, in a fresh profile, driven through the
// DevTools protocol: key, mouse and touch events are the browser's own input
// events, as a user's would be.

import { existsSync } from 'node:fs';
import { mkdtemp, rm } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { puppeteer } from './modules.mjs';

// The binary itself: Debian's /usr/bin/chromium is a launcher script that
// adds flags of its own from /etc/chromium.d.
export function chromiumPath() {
    const candidates = [process.env.OMBRAFOT_CHROMIUM, '/usr/lib/chromium/chromium', '/usr/bin/chromium'];
    const found = candidates.find((candidate) => candidate && existsSync(candidate));
    if (!found) throw new Error("Debian's chromium is not installed (looked for /usr/lib/chromium/chromium)");
    return found;
}

// lang: the browser's language, as a user sets it ('it-IT', 'en-US').
// phone: a 390×844 viewport with touch, as a phone's.
export async function launchBrowser({ lang = 'it-IT', phone = false } = {}) {
    const profile = await mkdtemp(path.join(os.tmpdir(), 'ombrafot-chromium-'));
    const args = [
        `--lang=${lang}`,
        '--disable-background-networking',
        '--disable-component-update',
        '--no-first-run',
        '--no-default-browser-check',
        '--enable-unsafe-swiftshader',
        '--use-angle=swiftshader',
        // Timers and frames of a page the browser thinks hidden are slowed.
        '--disable-background-timer-throttling',
        '--disable-renderer-backgrounding',
    ];
    // Chromium's sandbox cannot start as root; anyone else keeps it.
    if (process.getuid?.() === 0) args.push('--no-sandbox');
    const browser = await puppeteer.launch({
        executablePath: chromiumPath(),
        headless: true,
        userDataDir: profile,
        args,
        defaultViewport: phone
            ? { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true }
            : { width: 1280, height: 800, deviceScaleFactor: 1 },
        env: { ...process.env, LANGUAGE: lang.replace('-', '_'), LANG: `${lang.replace('-', '_')}.UTF-8` },
    });
    const acceptLanguage = `${lang},${lang.split('-')[0]}`;
    return {
        browser,
        lang,
        acceptLanguage,
        async newPage() {
            const page = await browser.newPage();
            const client = await page.createCDPSession();
            const userAgent = (await browser.userAgent()).replace('HeadlessChrome', 'Chrome');
            await client.send('Emulation.setUserAgentOverride', { userAgent, acceptLanguage });
            page.on('console', (message) => consoleLines(page).push(`${message.type()}: ${message.text()}`));
            page.on('pageerror', (error) => consoleLines(page).push(`pageerror: ${error.message}`));
            return page;
        },
        async close() {
            await browser.close().catch(() => {});
            await rm(profile, { recursive: true, force: true });
        },
    };
}

const consoles = new WeakMap();
export function consoleLines(page) {
    if (!consoles.has(page)) consoles.set(page, []);
    return consoles.get(page);
}
