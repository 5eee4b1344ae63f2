// SPDX-License-Identifier: MIT
// Where a control lies inside its window, read from the window's form (the
// .ui file the program is built from), so that a click or a reading lands on
// the control the test names, wherever the form moves it.

import { readFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const kSource = process.env.OMBRAFOT_SOURCE_DIR ?? path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../..');

export const kForms = {
    FrmEclisse: path.join(kSource, 'ui/main/frmeclisse.ui'),
    FrmFiltri: path.join(kSource, 'ui/filters/frmfiltri.ui'),
};

// Every widget's rectangle in its window's client area: name → {x, y,
// width, height}. A child's geometry is its parent's plus its own.
export function readForm(file) {
    const xml = readFileSync(file, 'utf8');
    const rects = {};
    const stack = [];
    const tags = /<(\/?)widget\b([^>]*)>|<property name="geometry">\s*<rect>\s*<x>(-?\d+)<\/x>\s*<y>(-?\d+)<\/y>\s*<width>(\d+)<\/width>\s*<height>(\d+)<\/height>/g;
    let match;
    while ((match = tags.exec(xml)) !== null) {
        if (match[2] !== undefined || match[1] === '/') {
            if (match[1] === '/') {
                stack.pop();
            } else {
                const name = /name="([^"]+)"/.exec(match[2])?.[1];
                const widgetClass = /class="([^"]+)"/.exec(match[2])?.[1];
                stack.push({ name, widgetClass, x: 0, y: 0, set: false });
                if (match[2].trim().endsWith('/')) stack.pop();
            }
            continue;
        }
        const widget = stack[stack.length - 1];
        if (!widget || widget.set) continue;
        const parent = stack.length > 1 ? stack[stack.length - 2] : { x: 0, y: 0 };
        // The top widget's geometry is its size; its place is the window's.
        const top = stack.length === 1;
        widget.x = top ? 0 : parent.x + Number(match[3]);
        widget.y = top ? 0 : parent.y + Number(match[4]);
        widget.set = true;
        rects[widget.name] = {
            x: widget.x,
            y: widget.y,
            width: Number(match[5]),
            height: Number(match[6]),
            isBox: widget.widgetClass === 'QLineEdit',
        };
    }
    return rects;
}

export const forms = {
    FrmEclisse: readForm(kForms.FrmEclisse),
    FrmFiltri: readForm(kForms.FrmFiltri),
};

export function centre(rect) {
    return { x: rect.x + Math.floor(rect.width / 2), y: rect.y + Math.floor(rect.height / 2) };
}
