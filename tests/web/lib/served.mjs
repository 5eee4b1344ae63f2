// SPDX-License-Identifier: MIT
// The start most tests share: the built site served on 127.0.0.1 and the
// program opened on it in a browser of its own.

import { Program, kSiteDir } from './program.mjs';
import { serveSite } from './site.mjs';

export async function openServed(options) {
    const site = await serveSite(kSiteDir);
    try {
        return { site, program: await Program.open(site, options) };
    } catch (error) {
        await site.close();
        throw error;
    }
}

export async function closeServed({ site, program }) {
    await program?.close();
    await site?.close();
}
