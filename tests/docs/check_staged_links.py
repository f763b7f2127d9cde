#!/usr/bin/env python3
"""check_staged_links.py FOLDER: every page of the staged documentation is listed in
index.html, and every relative link and picture of every page names a file of the
folder (and, for page#anchor, an id of that page)."""
import pathlib
import re
import sys

folder = pathlib.Path(sys.argv[1])
pages = {page.name: page.read_text(encoding="utf-8") for page in folder.glob("*.html")}
faults = []
if "index.html" not in pages:
    faults.append("no index.html")
for name in pages:
    if name != "index.html" and 'href="%s"' % name not in pages.get("index.html", ""):
        faults.append("index.html does not list %s" % name)
for name, text in pages.items():
    for target in re.findall(r'(?:href|src)="([^"]+)"', text):
        if re.match(r"[a-z]+:", target):
            continue  # another site
        path, _, anchor = target.partition("#")
        path = path or name
        if not (folder / path).is_file():
            faults.append("%s: %s names no file of the folder" % (name, target))
        elif anchor and path.endswith(".html") and 'id="%s"' % anchor not in pages.get(path, ""):
            faults.append("%s: %s has no anchor %s" % (name, path, anchor))
print("\n".join(faults) or "%d pages, every link resolves" % len(pages))
sys.exit(1 if faults else 0)
