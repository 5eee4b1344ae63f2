// SPDX-License-Identifier: MIT
// The main window's results under a browser set to English.

import { resultsSuite } from './lib/resultssuite.mjs';

resultsSuite('en-US');
