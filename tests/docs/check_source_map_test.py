#!/usr/bin/env python3
"""The map check against small trees, each breaking one of its rules."""
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_source_map  # noqa: E402

ARCHITECTURE = """# Map

## Where each name of the program is

| Names | File |
|---|---|
| `Main_ScanSystem` | `core/SystemScan.cpp` |

## Every file, folder by folder

- `core/SystemScan`: the scan.
"""


class SourceMapCheck(unittest.TestCase):
    def tree(self, files):
        root = tempfile.mkdtemp()
        for path, text in files.items():
            full = os.path.join(root, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w", encoding="utf-8") as f:
                f.write(text)
        return root

    def faults(self, files):
        root = self.tree(files)
        with open(os.devnull, "w") as quiet:
            stdout, sys.stdout = sys.stdout, quiet
            try:
                return check_source_map.main(root)
            finally:
                sys.stdout = stdout

    def test_cases(self):
        sound = {
            "docs/architecture.md": ARCHITECTURE,
            "core/SystemScan.h": "void Main_ScanSystem();\n",
            "core/SystemScan.cpp": "void Main_ScanSystem() {}\n",
        }
        cases = [
            ("a tree that keeps every rule", {}, 0),
            ("a new source file without its line", {"core/NewPart.cpp": "int x;\n"}, 1),
            ("a new header in a window folder without its line", {"measure/win32/Paint.h": "\n"}, 1),
            ("a name the map puts in a file that lacks it",
             {"core/SystemScan.cpp": "void Main_Scan() {}\n", "core/SystemScan.h": "\n"}, 1),
            ("a page naming a file that is gone", {"docs/guide.md": "See `core/Gone.cpp`.\n"}, 1),
            ("a page naming a source by its stem", {"docs/guide.md": "See `core/SystemScan`.\n"}, 0),
            ("tests and the build tree are no product files", {"tests/core/X.cpp": "\n", "build/a/b.cpp": "\n"}, 0),
        ]
        for name, change, expected in cases:
            with self.subTest(name):
                self.assertEqual(self.faults({**sound, **change}), expected)


if __name__ == "__main__":
    unittest.main()
