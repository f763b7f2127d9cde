#!/usr/bin/env python3
"""Holds the code's map in docs/ to the tree.

check_source_map.py ROOT: fails (exit 1, one line per fault) when
- a product source file is named nowhere in docs/architecture.md (a file X.cpp is named by
  `dir/X.cpp`, `dir/X.h` or `dir/X`, so a header and its source share one line);
- a path that a page of docs/ names in backticks does not exist;
- a name that architecture.md's table of names places in a file is in none of that row's files.
"""
import os
import re
import sys

PRODUCT_FOLDERS = ("base", "device", "core", "config", "measure", "ui", "sim", "automation",
                   "tools/tarvexrun")
SOURCE_ENDINGS = (".cpp", ".h", ".idl", ".def")
TOP_FOLDERS = PRODUCT_FOLDERS + ("tests", "bench", "tools", "docs", "cmake", "installer", "samples")
NAME_TABLE_HEADING = "## Where each name of the program is"

BACKTICKED = re.compile(r"`([^`]+)`")
PATH = re.compile(r"^[A-Za-z0-9_.-]+(/[A-Za-z0-9_.-]+)+/?$")
IDENTIFIER = re.compile(r"[A-Za-z_][A-Za-z0-9_]*(::[A-Za-z_][A-Za-z0-9_]*)?")


def product_sources(root):
    for folder in PRODUCT_FOLDERS:
        for here, _, files in os.walk(os.path.join(root, folder)):
            for name in sorted(files):
                if name.endswith(SOURCE_ENDINGS):
                    yield os.path.relpath(os.path.join(here, name), root).replace(os.sep, "/")


def stem(path):
    return os.path.splitext(path)[0]


def unnamed_sources(root, architecture):
    named = set()
    for token in BACKTICKED.findall(architecture):
        if PATH.match(token):
            named.add(token)
            named.add(stem(token))
    return [path for path in product_sources(root) if path not in named and stem(path) not in named]


def named_paths(text):
    """The paths a page names: backticked tokens that start with one of the tree's folders."""
    for token in BACKTICKED.findall(text):
        if PATH.match(token) and token.split("/")[0] in TOP_FOLDERS and token.split("/")[0] != "build":
            yield token


def exists(root, path):
    """A path, or a source's stem that names its header and source (`core/CsvText`)."""
    full = os.path.join(root, path)
    return os.path.exists(full) or any(os.path.isfile(full + ending) for ending in SOURCE_ENDINGS)


def missing_paths(root, pages):
    for page, text in pages:
        for path in sorted(set(named_paths(text))):
            if not exists(root, path):
                yield f"docs/{page}: names `{path}`, which does not exist"


def name_table_rows(architecture):
    start = architecture.find(NAME_TABLE_HEADING)
    if start < 0:
        return
    for line in architecture[start:].splitlines()[1:]:
        if line.startswith("#"):
            return
        cells = line.split("|")
        if len(cells) == 4 and not set(cells[1].strip()) <= set("-"):
            yield cells[1], cells[2]


def row_files(cell):
    """The row's files; a bare file name after a path shares that path's folder."""
    folder = ""
    for token in BACKTICKED.findall(cell):
        if PATH.match(token):
            folder = os.path.dirname(token)
            yield token
        elif folder and re.match(r"^[A-Za-z0-9_]+\.(cpp|h)$", token):
            yield f"{folder}/{token}"


def row_names(cell):
    for token in BACKTICKED.findall(cell):
        match = IDENTIFIER.fullmatch(token.strip())
        if match:
            yield token.strip().split("::")[-1]


def file_text(root, path):
    texts = []
    for candidate in {path, stem(path) + ".cpp", stem(path) + ".h"}:
        full = os.path.join(root, candidate)
        if os.path.isfile(full):
            with open(full, encoding="utf-8", errors="replace") as f:
                texts.append(f.read())
    return "\n".join(texts)


def misplaced_names(root, architecture):
    for names, files in name_table_rows(architecture):
        paths = list(row_files(files))
        if not paths:
            continue
        text = "\n".join(file_text(root, path) for path in paths)
        for name in row_names(names):
            if not re.search(r"\b" + re.escape(name) + r"\b", text):
                yield f"docs/architecture.md: `{name}` is in none of {', '.join(paths)}"


def main(root):
    docs = os.path.join(root, "docs")
    pages = []
    for name in sorted(os.listdir(docs)):
        if name.endswith(".md"):
            with open(os.path.join(docs, name), encoding="utf-8") as f:
                pages.append((name, f.read()))
    architecture = dict(pages)["architecture.md"]
    faults = [f"docs/architecture.md: names `{path}` nowhere" for path in unnamed_sources(root, architecture)]
    faults += missing_paths(root, pages)
    faults += misplaced_names(root, architecture)
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit("usage: check_source_map.py ROOT")
    sys.exit(main(sys.argv[1]))
