// SPDX-License-Identifier: MIT
// The driver's packages live in the build folder (npm ci at configure time),
// not beside these sources: they are loaded from the folder the test names.

import { createRequire } from 'node:module';
import path from 'node:path';

const folder = process.env.OMBRAFOT_WEB_NODE_MODULES;
if (!folder) throw new Error('OMBRAFOT_WEB_NODE_MODULES is not set: run the browser tests through ctest');
const require = createRequire(path.join(folder, 'index.js'));

export const puppeteer = require('puppeteer-core');
export const { PNG } = require('pngjs');
