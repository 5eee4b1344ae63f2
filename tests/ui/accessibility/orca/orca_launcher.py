# SPDX-License-Identifier: MIT
"""Starts Orca as /usr/bin/orca does, with two differences that a test needs.

- Orca refuses to start, or with --replace kills, any other Orca of the same
  user, found by process name. The test's Orca lives on a display and a D-Bus
  session of its own, so it neither looks for other Orcas nor takes their
  name: the two locales' runs go side by side, and the screen reader of a
  developer who runs the tests on a desktop is left alone.
- Orca's debug file is block-buffered; it is opened line-buffered here, so
  that what Orca sends to speech can be read while Orca runs.

    orca_launcher.py [orca's options...]
"""

import builtins
import sys

ORCA = "/usr/bin/orca"

_open = builtins.open


def _line_buffered_open(file, mode="r", buffering=-1, *args, **kwargs):
    if isinstance(file, str) and "w" in mode and "b" not in mode:
        buffering = 1
    return _open(file, mode, buffering, *args, **kwargs)


builtins.open = _line_buffered_open

# Run under another name, Orca's script defines its functions without
# calling main(), so the two can be replaced first.
orca = {"__name__": "orca_launcher", "__file__": ORCA}
with _open(ORCA, encoding="utf-8") as script:
    exec(compile(script.read(), ORCA, "exec"), orca)
orca["otherOrcas"] = lambda: []
orca["setProcessName"] = lambda name: False

sys.argv = [ORCA] + sys.argv[1:]
sys.exit(orca["main"]())
