#!/usr/bin/env python3
"""Writes the example programs of a Markdown page into files, so that they are run as they stand.

usage: extract_examples.py PAGE OUTPUT_DIR [LANGUAGE...]

The first fenced block of each language becomes OUTPUT_DIR/example.<ext>:
vbscript .vbs, javascript .js, cpp .cpp, ini (a scenario file of the simulated library) .txt.
Without languages: vbscript, javascript and cpp. A language without a block is an error.
"""
import pathlib
import re
import sys

EXTENSIONS = {"vbscript": "vbs", "javascript": "js", "cpp": "cpp", "ini": "txt"}
PROGRAMS = ("vbscript", "javascript", "cpp")


def main(page, output, languages):
    text = page.read_text(encoding="utf-8")
    output.mkdir(parents=True, exist_ok=True)
    for language in languages:
        extension = EXTENSIONS[language]
        block = re.search(r"^```%s\n(.*?)^```" % language, text, re.M | re.S)
        if block is None:
            sys.exit("%s: no ```%s block" % (page, language))
        target = output / ("example." + extension)
        # Unchanged text keeps its time stamp: nothing is compiled again for nothing.
        if not target.exists() or target.read_text(encoding="utf-8") != block.group(1):
            target.write_text(block.group(1), encoding="utf-8")


if __name__ == "__main__":
    if len(sys.argv) < 3 or any(language not in EXTENSIONS for language in sys.argv[3:]):
        sys.exit(__doc__)
    main(pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2]), sys.argv[3:] or PROGRAMS)
