#!/usr/bin/env python3
"""Fails if a single header defines a macro outside the CHECKLIB_ prefix.

    own_macros.py COMPILER HEADER

The macros the header leaves defined are compared with those of a file
that includes the same system headers under the same conditions (the
header with every line but its conditions and <...> includes taken out):
what the system defines is the system's; the rest is the header's own.
"""

import re
import subprocess
import sys
import tempfile

KEPT = re.compile(r"\s*#\s*(if|ifdef|ifndef|elif|else|endif)\b|\s*#\s*include\s*<")
DEFINE = re.compile(r"^#define (\w+)", re.M)


def macros(compiler, path):
    result = subprocess.run([compiler, "-std=c++20", "-dM", "-E", "-x", "c++", path],
                            capture_output=True, text=True, check=False)
    if result.returncode != 0:
        sys.exit(f"{compiler} failed on {path}:\n{result.stderr}")
    return set(DEFINE.findall(result.stdout))


def main(compiler, header):
    with open(header, encoding="utf-8") as f:
        lines = f.read().splitlines()
    with tempfile.NamedTemporaryFile("w", suffix=".cc", delete=False) as system:
        system.write("\n".join(line for line in lines if KEPT.match(line)) + "\n")
    own = macros(compiler, header) - macros(compiler, system.name)
    stray = sorted(name for name in own if not name.startswith("CHECKLIB_"))
    if stray:
        sys.exit(f"{header} defines macros outside CHECKLIB_: {' '.join(stray)}")
    print(f"{header}: {len(own)} macros of its own, all CHECKLIB_")


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
