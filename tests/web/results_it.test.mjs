// SPDX-License-Identifier: MIT
// The main window's results under a browser set to Italian.

import { resultsSuite } from './lib/resultssuite.mjs';

resultsSuite('it-IT');
