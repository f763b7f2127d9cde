#!/usr/bin/env python3
"""Renders the documentation into the folder that is installed.

usage: render_docs.py DOCS_DIR OUTPUT_DIR

Every DOCS_DIR/*.md becomes OUTPUT_DIR/<name>.html with the stylesheet, links
between the pages pointing at their .html; DOCS_DIR/images is copied along, and
index.html lists the pages. OUTPUT_DIR is made anew, so nothing stale stays.
"""
import html
import pathlib
import re
import shutil
import sys

import markdown

# The pages in the order the index lists them; others follow by name.
FIRST = ["user-guide", "api-reference", "automation", "configuration", "simulator"]

STYLE = """\
body { font-family: "Segoe UI", Tahoma, "DejaVu Sans", sans-serif; font-size: 15px; line-height: 1.5;
       color: #1c1c1c; max-width: 60em; margin: 2em auto; padding: 0 1.5em; }
h1, h2, h3 { line-height: 1.25; color: #0b3a60; }
h2 { border-bottom: 1px solid #c8d3dc; padding-bottom: .2em; margin-top: 2em; }
h3 { margin-top: 1.6em; }
code, pre { font-family: Consolas, "DejaVu Sans Mono", monospace; font-size: 90%; }
code { background: #f0f2f4; padding: 0 .25em; border-radius: 3px; }
pre { background: #f0f2f4; padding: .8em 1em; overflow-x: auto; border-radius: 4px; }
pre code { background: none; padding: 0; }
table { border-collapse: collapse; margin: 1em 0; }
th, td { border: 1px solid #c8d3dc; padding: .3em .6em; text-align: left; vertical-align: top; }
th { background: #e6ecf1; }
img { max-width: 100%; border: 1px solid #c8d3dc; }
nav { font-size: 90%; margin-bottom: 1.5em; }
nav a { margin-right: 1em; }
"""

PAGE = """\
<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<title>{title}</title>
<link rel="stylesheet" href="style.css">
</head>
<body>
<nav><a href="index.html">Contents</a></nav>
{body}
</body>
</html>
"""

# A link to another page of the documentation: "name.md" or "name.md#anchor".
PAGE_LINK = re.compile(r'href="([\w.-]+)\.md(#[^"]*)?"')


def title_of(text, fallback):
    match = re.search(r"^# (.+)$", text, re.M)
    return match.group(1).strip() if match else fallback


def render(source):
    converter = markdown.Markdown(extensions=["tables", "fenced_code", "toc"])
    body = converter.convert(source)
    return PAGE_LINK.sub(lambda m: 'href="%s.html%s"' % (m.group(1), m.group(2) or ""), body)


def ordered(pages):
    rank = {name: i for i, name in enumerate(FIRST)}
    return sorted(pages, key=lambda page: (rank.get(page.stem, len(FIRST)), page.stem))


def main(docs, output):
    if output.exists():
        shutil.rmtree(output)
    output.mkdir(parents=True)
    (output / "style.css").write_text(STYLE, encoding="utf-8")
    if (docs / "images").is_dir():
        shutil.copytree(docs / "images", output / "images")

    entries = []
    for page in ordered(docs.glob("*.md")):
        text = page.read_text(encoding="utf-8")
        title = title_of(text, page.stem)
        (output / (page.stem + ".html")).write_text(
            PAGE.format(title=html.escape(title), body=render(text)), encoding="utf-8")
        entries.append('<li><a href="%s.html">%s</a></li>' % (page.stem, html.escape(title)))

    index = "<h1>Tarvex documentation</h1>\n<ul>\n%s\n</ul>" % "\n".join(entries)
    (output / "index.html").write_text(PAGE.format(title="Tarvex documentation", body=index), encoding="utf-8")


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2]))
