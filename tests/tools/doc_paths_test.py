#!/usr/bin/env python3
"""Every path that a README or a doc of the project names exists in a clone of it.

    doc_paths_test.py SOURCE_DIR

A path is a word in backticks or double quotes that holds a "/" and starts with one of the
project's top folders, "./" or "../" (placeholders in upper case, such as DIR/bin or
examples/EXAMPLE/, and the run folders that run.sh makes are left out). It is looked for from the
project's root and from the document's own folder, and must not lead out of the project."""
import glob
import os
import re
import sys

root = os.path.abspath(sys.argv[1])
tops = sorted(d for d in os.listdir(root) if os.path.isdir(os.path.join(root, d))
              and not d.startswith((".", "build", "run")))
docs = (glob.glob(os.path.join(root, "*.md")) + glob.glob(os.path.join(root, "docs", "*.md")) +
        glob.glob(os.path.join(root, "**", "README.md"), recursive=True))
docs = [d for d in docs if not os.path.relpath(d, root).startswith(("build", "run/"))]
word = re.compile(r"[`\"]([A-Za-z0-9_.][A-Za-z0-9_./*-]*/[A-Za-z0-9_./*-]*)[`\"]")
faults = []
for doc in sorted(set(docs)):
    here = os.path.dirname(doc)
    with open(doc, encoding="utf-8") as f:
        text = f.read()
    for path in set(word.findall(text)):
        first = path.split("/")[0]
        if first not in tops + [".", ".."] or re.search(r"[A-Z]{3,}/|/[A-Z]{3,}", path):
            continue
        found = False
        for base in (root, here):
            full = os.path.abspath(os.path.join(base, path.rstrip("/")))
            inside = full == root or full.startswith(root + os.sep)
            if inside and glob.glob(full):
                found = True
        if not found:
            faults.append("%s: %s" % (os.path.relpath(doc, root), path))
for f in faults:
    print("doc_paths_test.py: no such path in the project: " + f)
print("doc_paths_test.py: %d documents checked" % len(set(docs)))
sys.exit(1 if faults else 0)
