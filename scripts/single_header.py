#!/usr/bin/env python3
"""Joins the library's sources into one header, or a program's into one file.

The build writes, for each judge protocol, the list of the files its archive
is made of (cmake/checklibSingleHeader.cmake); this script reads such a list
and never names a source itself, so a file added to a target is in the next
header without a change here. A list holds one entry a line:

    root DIR          the folder the paths below and every "..." include are from
    header PATH       a public header, inlined first
    source PATH       a source file of the archive
    if CONDITION      the files up to `else` or `endif` are for the systems on
    else              which CONDITION (a test of the compiler's predefined
    endif             macros) holds; the others are for the rest

Each "..." include is inlined where it is first met and dropped after that;
<...> includes are kept, each system header guards itself. A header's own
guard is kept, renamed into the CHECKLIB_ prefix if it is not there already,
so that a header first inlined under one system's condition is still inlined
once on every system.

    single_header.py header LIST OUT.hpp
        the library of LIST in one header
    single_header.py program LIBRARY_LIST HEADER.hpp OUT.cc SOURCE...
        a program's sources in one file that includes HEADER.hpp for every
        library file they include; the sources' own headers are inlined
Either writes OUT only when its bytes change, so that the build does not
rebuild what hangs on it.
"""

import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
# A header's guard: its first directive, and the #define right after it.
GUARD_OPEN = re.compile(r'\A(?:[ \t]*(?://[^\n]*)?\n)*#ifndef\s+(\w+)[ \t]*\n#define\s+\1[ \t]*$', re.M)
PREFIX = "CHECKLIB_"


def read_list(path):
    """The root and the entries of a file list, as (kind, value) pairs."""
    root = None
    entries = []
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if not line.strip():
                continue
            kind, _, value = line.partition(" ")
            if kind == "root":
                root = value
            elif kind in ("header", "source", "if"):
                entries.append((kind, value))
            elif kind in ("else", "endif"):
                entries.append((kind, ""))
            else:
                sys.exit(f"{path}:{number}: unknown entry '{kind}'")
    if root is None:
        sys.exit(f"{path}: no root")
    return root, entries


def prefixed_guard(path, text):
    """The text with its include guard, if it is a header with one, renamed
    into the CHECKLIB_ prefix."""
    match = GUARD_OPEN.match(text) if path.endswith(".h") else None
    if match is None or match.group(1).startswith(PREFIX):
        return text
    guard = match.group(1)
    return re.sub(r"\b%s\b" % guard, PREFIX + guard, text)


class Joiner:
    """Inlines files and the "..." includes they make, each once."""

    def __init__(self, root, provided=None):
        self.root = root
        self.seen = set()
        # Every file inlined, under any condition.
        self.inlined = set()
        # Files that HEADER.hpp holds: an include of one becomes that of the
        # header, once.
        self.provided = provided or set()
        self.header_line = None
        self.out = []

    def path_of(self, name, including):
        for base in (self.root, os.path.dirname(including)):
            candidate = os.path.normpath(os.path.join(base, name))
            if os.path.isfile(candidate):
                return candidate
        sys.exit(f"{including}: cannot find the include \"{name}\"")

    def add(self, path):
        if path in self.seen:
            return
        self.seen.add(path)
        self.inlined.add(path)
        name = os.path.relpath(path, self.root)
        with open(path, encoding="utf-8") as f:
            text = prefixed_guard(path, f.read())
        self.out.append(f"// ---- {name}\n")
        for line in text.splitlines(keepends=True):
            match = INCLUDE.match(line)
            if match is None:
                self.out.append(line)
                continue
            included = self.path_of(match.group(1), path)
            if included in self.provided:
                if self.header_line is not None:
                    self.out.append(self.header_line)
                    self.header_line = None
            else:
                self.add(included)
        if not text.endswith("\n"):
            self.out.append("\n")

    def add_entries(self, entries):
        """Adds a list's entries; what a branch inlines is forgotten after it,
        so that the other branch and the files after inline it again."""
        saved = []
        for kind, value in entries:
            if kind == "if":
                saved.append(set(self.seen))
                self.out.append(f"#if {value}\n")
            elif kind == "else":
                self.seen = set(saved[-1])
                self.out.append("#else\n")
            elif kind == "endif":
                self.seen = saved.pop()
                self.out.append("#endif\n")
            else:
                self.add(os.path.normpath(os.path.join(self.root, value)))
        if saved:
            sys.exit("an 'if' without its 'endif'")


def write_if_changed(path, text):
    try:
        with open(path, encoding="utf-8") as f:
            if f.read() == text:
                return
    except FileNotFoundError:
        pass
    os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)


def header_guard(name):
    stem = re.sub(r"\W", "_", os.path.basename(name)).upper()
    return stem if stem.startswith(PREFIX) else PREFIX + stem


def make_header(list_path, out_path):
    root, entries = read_list(list_path)
    joiner = Joiner(root)
    joiner.add_entries(entries)
    name = os.path.basename(out_path)
    guard = header_guard(name) + "_"
    text = (
        f"// {name}: the whole of checklib in one header, made by\n"
        "// scripts/single_header.py from the library's sources; do not edit it,\n"
        "// change the sources and build again.\n"
        "//\n"
        "// Include it in the one file of a checker, validator, interactor or\n"
        "// generator and compile that file alone, with no flags beyond C++20:\n"
        f"//   #include \"{name}\"\n"
        "// It holds the library's definitions, so one file of a program includes it.\n"
        f"#ifndef {guard}\n#define {guard}\n\n"
        + "".join(joiner.out)
        + f"\n#endif  // {guard}\n"
    )
    write_if_changed(out_path, text)


def make_program(list_path, header, out_path, sources):
    root, entries = read_list(list_path)
    library = Joiner(root)
    library.add_entries(entries)
    joiner = Joiner(root, provided=library.inlined)
    joiner.header_line = f'#include "{os.path.basename(header)}"\n'
    for source in sources:
        joiner.add(os.path.normpath(os.path.abspath(source)))
    text = (
        f"// Made by scripts/single_header.py from {len(sources)} source(s) on "
        f"{os.path.basename(header)}; do not edit.\n" + "".join(joiner.out)
    )
    write_if_changed(out_path, text)


def main(argv):
    if len(argv) == 4 and argv[1] == "header":
        make_header(argv[2], argv[3])
    elif len(argv) >= 6 and argv[1] == "program":
        make_program(argv[2], argv[3], argv[4], argv[5:])
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv)
