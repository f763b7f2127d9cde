#!/usr/bin/env python3
"""Writes the example programs of a Markdown page into files, so that they are run as they stand.

usage: extract_examples.py PAGE OUTPUT_DIR

The first fenced block of each language becomes OUTPUT_DIR/example.<ext>:
vbscript .vbs, javascript .js, cpp .cpp. A language without a block is an error.
"""
import pathlib
import re
import sys

EXTENSIONS = {"vbscript": "vbs", "javascript": "js", "cpp": "cpp"}


def main(page, output):
    text = page.read_text(encoding="utf-8")
    output.mkdir(parents=True, exist_ok=True)
    for language, extension in EXTENSIONS.items():
        block = re.search(r"^```%s\n(.*?)^```" % language, text, re.M | re.S)
        if block is None:
            sys.exit("%s: no ```%s block" % (page, language))
        target = output / ("example." + extension)
        # Unchanged text keeps its time stamp: nothing is compiled again for nothing.
        if not target.exists() or target.read_text(encoding="utf-8") != block.group(1):
            target.write_text(block.group(1), encoding="utf-8")


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2]))
