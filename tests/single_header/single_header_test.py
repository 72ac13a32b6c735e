#!/usr/bin/env python3
"""The joining rules of scripts/single_header.py, on small trees of files.

    single_header_test.py SCRIPTS_DIR
"""

import os
import sys
import tempfile
import unittest

sys.path.insert(0, sys.argv.pop(1) if len(sys.argv) > 1 else "scripts")
import single_header  # noqa: E402


class GuardTest(unittest.TestCase):
    CASES = [
        # (path, text, expected)
        ("a/b.h", "#ifndef A_B_H_\n#define A_B_H_\nint x;\n#endif  // A_B_H_\n",
         "#ifndef CHECKLIB_A_B_H_\n#define CHECKLIB_A_B_H_\nint x;\n#endif  // CHECKLIB_A_B_H_\n"),
        ("a/b.h", "// About b.\n\n#ifndef A_B_H_\n#define A_B_H_\n#endif\n",
         "// About b.\n\n#ifndef CHECKLIB_A_B_H_\n#define CHECKLIB_A_B_H_\n#endif\n"),
        ("a/b.h", "#ifndef CHECKLIB_B_H_\n#define CHECKLIB_B_H_\n#endif\n",
         "#ifndef CHECKLIB_B_H_\n#define CHECKLIB_B_H_\n#endif\n"),
        # A setting made before a system header is no guard, in a source...
        ("a/c.cc", "#ifndef NOMINMAX\n#define NOMINMAX\n#endif\n#include <windows.h>\n",
         "#ifndef NOMINMAX\n#define NOMINMAX\n#endif\n#include <windows.h>\n"),
        # ...nor after a header's first directive.
        ("a/d.h", "#include <x>\n#ifndef NOMINMAX\n#define NOMINMAX\n#endif\n",
         "#include <x>\n#ifndef NOMINMAX\n#define NOMINMAX\n#endif\n"),
    ]

    def test_only_a_headers_own_guard_is_renamed(self):
        for path, text, expected in self.CASES:
            with self.subTest(path=path, text=text):
                self.assertEqual(single_header.prefixed_guard(path, text), expected)


class JoinTest(unittest.TestCase):
    def tree(self, files):
        root = tempfile.mkdtemp()
        for name, text in files.items():
            os.makedirs(os.path.dirname(os.path.join(root, name)), exist_ok=True)
            with open(os.path.join(root, name), "w", encoding="utf-8") as f:
                f.write(text)
        return root

    def joined(self, root, entries):
        joiner = single_header.Joiner(root)
        joiner.add_entries(entries)
        return "".join(joiner.out)

    def test_a_header_is_inlined_where_first_met_and_once(self):
        root = self.tree({"h.h": "H\n", "a.cc": '#include "h.h"\nA\n', "b.cc": '#include "h.h"\nB\n'})
        out = self.joined(root, [("source", "a.cc"), ("source", "b.cc")])
        self.assertEqual(out.count("H\n"), 1)
        self.assertLess(out.index("H\n"), out.index("A\n"))
        self.assertNotIn("#include", out)

    def test_a_header_first_met_in_a_branch_is_inlined_again_after_it(self):
        root = self.tree({"h.h": "H\n", "w.cc": '#include "h.h"\nW\n', "p.cc": "P\n", "z.cc": '#include "h.h"\nZ\n'})
        out = self.joined(root, [("if", "defined(_WIN32)"), ("source", "w.cc"), ("else", ""),
                                 ("source", "p.cc"), ("endif", ""), ("source", "z.cc")])
        self.assertEqual(out.count("H\n"), 2)
        self.assertIn("#if defined(_WIN32)\n", out)

    def test_system_includes_are_kept(self):
        root = self.tree({"a.cc": "#include <vector>\nA\n"})
        self.assertIn("#include <vector>\n", self.joined(root, [("source", "a.cc")]))


if __name__ == "__main__":
    unittest.main()
