// SPDX-License-Identifier: MIT
// The program as a user meets it in the browser: the page opened, its
// windows found on the screen by their client areas, controls clicked,
// tapped and typed into where the forms place them, and their texts read
// off the screenshot.

import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { launchBrowser } from './browser.mjs';
import { centre, forms } from './form.mjs';
import { crop, difference, isPlain, pixel, readPicture, readText, screenshot, writePicture } from './screen.mjs';
import { kLoadLimit, kStepLimit, keepScreenshot, waitFor } from './wait.mjs';

export const kSiteDir = process.env.OMBRAFOT_WEB_SITE_DIR;
const kGoldenDir = path.join(path.dirname(fileURLToPath(import.meta.url)), '..', 'golden');

// The client area of a window of the form's size: a rectangle whose four
// corners have one colour, the window's background, that the pixels just
// outside it (the frame, the title bar, the page) do not have. Found
// whatever the frame's style, and only at the window's own size: a window
// shown full screen is not found.
export function findClientArea(shot, { width, height }) {
    const same = (a, b) => a[0] === b[0] && a[1] === b[1] && a[2] === b[2];
    const places = [];
    for (let y = 1; y + height < shot.height; y += 1) {
        for (let x = 1; x + width < shot.width; x += 1) {
            const c = pixel(shot, x, y);
            if (same(pixel(shot, x - 1, y), c) || same(pixel(shot, x, y - 1), c)) continue;
            if (!same(pixel(shot, x + width - 1, y), c) || same(pixel(shot, x + width, y), c)) continue;
            if (!same(pixel(shot, x, y + height - 1), c) || same(pixel(shot, x, y + height), c)) continue;
            if (!same(pixel(shot, x + width - 1, y + height - 1), c)) continue;
            places.push({ x, y, width, height });
        }
    }
    return places;
}

export const kWindows = {
    // place: where the program puts the client area on its screen.
    FrmEclisse: {
        title: 'Win Ombrafot v1.5',
        place: { x: 70, y: 52 },
        size: forms.FrmEclisse.FrmEclisse,
        controls: forms.FrmEclisse,
    },
    FrmFiltri: {
        title: 'Calcolo della densità con più filtri',
        place: { x: 123, y: 118 },
        size: forms.FrmFiltri.FrmFiltri,
        controls: forms.FrmFiltri,
    },
};

// The labels that show a number.
const kNumbers = new Set(['LblND', 'LblXFiltri', 'LblNDFiltri']);

// The texts tesseract may give for what the user reads as the same: the
// bitmap faces' narrow glyphs are read with spaces or dots of their own.
export function normalise(text) {
    return text
        .replace(/[‘’`´]/g, "'")
        .replace(/\s+/g, ' ')
        .replace(/\s*\/\s*/g, '/')
        .trim();
}

export class Program {
    constructor(session, page, site) {
        this.session = session;
        this.page = page;
        this.site = site;
        this.windows = {};
        this.touch = false;
    }

    // Opens the site in a new browser (lang: the browser's language; phone:
    // a 390×844 touch screen) and waits for the main window's first frame.
    static async open(site, { lang = 'it-IT', phone = false, wait = true } = {}) {
        const session = await launchBrowser({ lang, phone });
        const page = await session.newPage();
        const program = new Program(session, page, site);
        program.touch = phone;
        await page.goto(site.url, { waitUntil: 'load', timeout: kLoadLimit });
        if (wait) await program.waitForWindow('FrmEclisse', { limit: kLoadLimit });
        return program;
    }

    async close() {
        await this.session.close();
    }

    // The page as the user sees it, in the device's pixels.
    async shot() {
        return screenshot(this.page);
    }

    // On a phone the page is shown shrunk to the screen's width (it asks for
    // 800 pixels) on a screen of several device pixels to the CSS pixel:
    // a point of the page is at ((x - left) × k, (y - top) × k) on the
    // screenshot. On a laptop k is 1 and the offsets 0.
    async view() {
        return this.page.evaluate(() => ({
            k: window.visualViewport.scale * window.devicePixelRatio,
            scale: window.visualViewport.scale,
            left: window.visualViewport.pageLeft,
            top: window.visualViewport.pageTop,
        }));
    }

    // A rectangle of the page where the screenshot holds it (see view()).
    async onScreen(rect) {
        if (!this.touch) return rect;
        const view = await this.view();
        return {
            x: Math.round((rect.x - view.left) * view.k),
            y: Math.round((rect.y - view.top) * view.k),
            width: Math.round(rect.width * view.k),
            height: Math.round(rect.height * view.k),
        };
    }

    // Where a point of the page is touched: the browser takes touch and
    // mouse points in the page's own CSS pixels, from its scroll offset,
    // whatever scale the phone shows it at.
    async touchPoint(point) {
        const scroll = await this.page.evaluate(() => ({ x: window.scrollX, y: window.scrollY }));
        return { x: point.x - scroll.x, y: point.y - scroll.y };
    }

    // Waits until the window's client area is on the screen, once, at its
    // size, and remembers where.
    async waitForWindow(name, { limit = kStepLimit } = {}) {
        const { size } = kWindows[name];
        if (this.touch) return this.waitForScaledWindow(name, { limit });
        const found = await waitFor(
            this.page,
            `the window ${name} on the screen`,
            async () => {
                const places = findClientArea(await this.shot(), size);
                return {
                    ok: places.length === 1,
                    seen: places.length === 0 ? `no ${size.width}×${size.height} window` : JSON.stringify(places),
                    place: places[0],
                };
            },
            { limit, interval: 200 },
        );
        this.windows[name] = found.place;
        return found.place;
    }

    // On a phone the window is drawn scaled, not pixel for pixel: it is
    // taken to be at its place on the program's screen (as on a laptop,
    // where web_first_frame and web_filters find it there) once its title
    // bar reads its title there.
    async waitForScaledWindow(name, { limit }) {
        const { size, place, title } = kWindows[name];
        this.windows[name] = { x: place.x, y: place.y, width: size.width, height: size.height };
        await waitFor(
            this.page,
            `the window ${name} on the phone's screen, its title bar reading "${title}"`,
            async () => {
                const readings = await this.readTitle(name);
                return { ok: readings.some((reading) => reading.includes(title)), seen: JSON.stringify(readings) };
            },
            { limit, interval: 300 },
        );
        return this.windows[name];
    }

    // Waits until the window is gone from the screen.
    async waitForWindowGone(name, { limit = kStepLimit } = {}) {
        const { size } = kWindows[name];
        await waitFor(
            this.page,
            `the window ${name} gone`,
            async () => {
                const places = findClientArea(await this.shot(), size);
                return { ok: places.length === 0, seen: `still at ${JSON.stringify(places)}` };
            },
            { limit, interval: 200 },
        );
        delete this.windows[name];
    }

    // The title a window's title bar shows, above its client area: the
    // readings at three scales, as drawn and inverted (light on dark), one of
    // which must hold the title.
    async readTitle(windowName) {
        const place = this.windows[windowName];
        const shot = await this.shot();
        const bar = await this.onScreen({ x: place.x, y: place.y - 24, width: place.width, height: 24 });
        const readings = [];
        for (const invert of [false, true]) {
            for (const factor of [2, 3, 4]) readings.push(normalise(await readText(shot, bar, { factor, invert })));
        }
        return readings;
    }

    // The top left corner of the screen the program's windows are placed
    // on: the canvas the toolkit draws in.
    async screenOrigin() {
        const box = await this.page.evaluate(() => {
            const canvas = document.querySelector('canvas');
            if (!canvas) return null;
            const r = canvas.getBoundingClientRect();
            return { x: Math.round(r.left), y: Math.round(r.top) };
        });
        if (!box) throw new Error('the page has no canvas');
        return box;
    }

    // A control's rectangle on the page.
    rect(name, windowName = 'FrmEclisse') {
        const place = this.windows[windowName];
        if (!place) throw new Error(`the window ${windowName} has not been found on the screen`);
        const control = kWindows[windowName].controls[name];
        if (!control) throw new Error(`${windowName} has no control ${name}`);
        return { x: place.x + control.x, y: place.y + control.y, width: control.width, height: control.height };
    }

    // A click with the mouse, or a tap on a touch screen, on the control's
    // middle (at: a point inside the control instead, from its corner).
    async press(name, { windowName = 'FrmEclisse', at } = {}) {
        const rect = this.rect(name, windowName);
        const point = at ? { x: rect.x + at.x, y: rect.y + at.y } : centre(rect);
        if (this.touch) {
            const touched = await this.touchPoint(point);
            await this.page.touchscreen.tap(touched.x, touched.y);
        } else {
            await this.page.mouse.click(point.x, point.y);
        }
    }

    // The option buttons are clicked on their round box, at their left.
    async choose(name, windowName = 'FrmEclisse') {
        const rect = this.rect(name, windowName);
        await this.press(name, { windowName, at: { x: 7, y: Math.floor(rect.height / 2) } });
    }

    // Real key events, one per character (the browser's Input events).
    async type(text) {
        for (const character of text) {
            await this.page.keyboard.type(character);
        }
    }

    async key(key, { modifiers = [] } = {}) {
        for (const modifier of modifiers) await this.page.keyboard.down(modifier);
        await this.page.keyboard.press(key);
        for (const modifier of [...modifiers].reverse()) await this.page.keyboard.up(modifier);
    }

    // The keypad's decimal key with Num Lock on, as the browser reports it
    // from a real keyboard: code NumpadDecimal, key code 110, on the keypad
    // (isKeypad: the DOM event's location then says so; the protocol's own
    // location only tells left from right), its character the one the
    // keyboard's layout gives it ('.' on a US layout, ',' on an Italian one).
    async keypadDecimal(character = '.') {
        const client = await this.client();
        const event = { key: character, code: 'NumpadDecimal', windowsVirtualKeyCode: 110, nativeVirtualKeyCode: 110, isKeypad: true };
        await client.send('Input.dispatchKeyEvent', { type: 'keyDown', ...event, text: character, unmodifiedText: character });
        await client.send('Input.dispatchKeyEvent', { type: 'keyUp', ...event });
    }

    async client() {
        this.cdp ??= await this.page.createCDPSession();
        return this.cdp;
    }

    // A box emptied and typed anew, as a user does: a click into it, all
    // selected with Ctrl+A, the text typed over it (Backspace for none).
    async retype(name, text, windowName = 'FrmEclisse') {
        await this.press(name, { windowName });
        await this.key('KeyA', { modifiers: ['Control'] });
        if (text === '') {
            await this.key('Backspace');
        } else {
            await this.type(text);
        }
    }

    // The text a control shows, read off the screen. Boxes and labels keep
    // a margin inside their rectangle, which is left out of the reading.
    async read(name, { windowName = 'FrmEclisse', shot, lines } = {}) {
        const rect = this.rect(name, windowName);
        // A label tall enough for two lines may wrap its text.
        lines ??= !kWindows[windowName].controls[name].isBox && rect.height >= 30 ? 2 : 1;
        const picture = shot ?? (await this.shot());
        // A box's frame is two pixels wide; a label's text may reach its edge.
        const margin = kWindows[windowName].controls[name].isBox ? 2 : 1;
        // On a phone the window is shown scaled: its texts are read where
        // the scale puts them, from the device's own pixels.
        const inner = await this.onScreen({
            x: rect.x + margin,
            y: rect.y + margin,
            width: rect.width - 2 * margin,
            height: rect.height - 2 * margin,
        });
        const factors = this.touch ? [2, 3, 4] : [3, 4, 5, 6];
        // tesseract misreads a letter of the small faces at one scale or
        // another, rarely the same way at several: the reading most of them
        // agree on stands (the first of them on a tie).
        const readings = [];
        // A label with no text, or hidden: nothing to read (tesseract would
        // make letters of the frame's edge).
        if (isPlain(picture, inner)) return '';
        // Boxes and the densities hold numbers only: tesseract is told so.
        const chars = kWindows[windowName].controls[name].isBox || kNumbers.has(name) ? '0123456789,.E+-' : undefined;
        // Bold captions read best as drawn, the small regular face in black
        // and white: both are asked.
        for (const ink of [false, true]) {
            for (const factor of factors) {
                readings.push(normalise(await readText(picture, inner, { lines, factor, ink, chars })));
            }
        }
        const votes = new Map();
        for (const reading of readings) votes.set(reading, (votes.get(reading) ?? 0) + 1);
        let text = [...votes.entries()].reduce((best, entry) => (entry[1] > best[1] ? entry : best))[0];
        // A box's text cursor, read as a bar or a bracket after the text.
        if (kWindows[windowName].controls[name].isBox) text = text.replace(/\s*[|\][]$/, '');
        return text;
    }

    // Waits until the control shows the text (a string, or a test on it).
    async waitForText(name, expected, { windowName = 'FrmEclisse', limit = kStepLimit, lines } = {}) {
        const matches = typeof expected === 'function' ? expected : (text) => text === expected;
        return waitFor(
            this.page,
            `${windowName}.${name} showing ${typeof expected === 'function' ? 'the expected text' : `"${expected}"`}`,
            async () => {
                const text = await this.read(name, { windowName, lines });
                return { ok: matches(text), seen: `"${text}"`, text };
            },
            { limit, interval: 150 },
        );
    }

    // The main window's results as they show, for a failure's message.
    async results() {
        const shot = await this.shot();
        const out = {};
        for (const name of ['TxtISO', 'TxtF', 'TxtX', 'LblND', 'lblRisultato', 'LblErrore']) {
            out[name] = await this.read(name, { shot });
        }
        return out;
    }

    // A region of the page against golden/<file>, pixel for pixel (a run with
    // OMBRAFOT_WEB_WRITE_GOLDEN=1 writes the file instead, to be checked by
    // eye). The region is taken again until it matches: a text cursor may be
    // blinking in it.
    async waitForGolden(file, region, what) {
        const golden = path.join(kGoldenDir, file);
        if (process.env.OMBRAFOT_WEB_WRITE_GOLDEN) {
            writePicture(golden, crop(await this.shot(), region));
        }
        const expected = readPicture(golden);
        await waitFor(this.page, `${what} as in golden/${file}`, async () => {
            const differs = difference(crop(await this.shot(), region), expected);
            return { ok: differs.count === 0, seen: `${differs.count} pixels differ, the first at ${differs.first}` };
        });
    }

    // Whether the control's rectangle (or part: a rectangle inside it, from
    // its corner) shows one colour only, the window's bare background: the
    // control is hidden, or was never drawn there.
    async isBlank(name, { windowName = 'FrmEclisse', part } = {}) {
        const rect = this.rect(name, windowName);
        const region = part ? { x: rect.x + part.x, y: rect.y + part.y, width: part.width, height: part.height } : rect;
        return isPlain(await this.shot(), region);
    }

    async keep(what) {
        return keepScreenshot(this.page, what);
    }
}

