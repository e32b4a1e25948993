#!/usr/bin/env python3
"""Lists the game's own files in the browser build and stamps the service
worker with them.

    offline-list.py OUT_DIR SW_TEMPLATE PAGE_FILE...

writes OUT_DIR/game-files.txt (one path a line: what scripts/serve-web serves,
nothing else) and OUT_DIR/sw.js: the template with the build's id and the
addresses to cache on install (the packs as the page asks for them, with
their version). The id is made from every listed file's contents, so a new
build gets a new cache and an unchanged one keeps its own. Files are only
rewritten when they change.
"""
import hashlib
import json
import os
import sys


def write_if_changed(path, text):
    try:
        with open(path, encoding="utf-8") as f:
            if f.read() == text:
                return
    except OSError:
        pass
    with open(path + ".tmp", "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(path + ".tmp", path)


def main():
    out, template, page_files = sys.argv[1], sys.argv[2], sys.argv[3:]
    with open(os.path.join(out, "packs", "packs.json"), encoding="utf-8") as f:
        index = json.load(f)
    files = sorted(set(page_files) - {"sw.js"}) + ["cakebake.js", "cakebake.wasm", "packs/packs.json"]
    urls = ["./"] + files[:]
    for pack in index["packs"]:
        files.append("packs/" + pack["file"])
        urls.append("packs/%s?v=%s" % (pack["file"], pack["hash"]))
    build = hashlib.sha256()
    for name in files:
        path = os.path.join(out, name)
        if not os.path.isfile(path):
            sys.exit("offline-list: %s is missing from the build" % path)
        with open(path, "rb") as f:
            build.update(name.encode() + b"\0" + hashlib.sha256(f.read()).digest())
    with open(template, encoding="utf-8") as f:
        sw = f.read()
    marker = "const BUILD = '';\nconst FILES = [];\n"
    if marker not in sw:
        sys.exit("offline-list: %s lacks the lines to fill in: %r" % (template, marker))
    sw = sw.replace(marker, "const BUILD = '%s';\nconst FILES = %s;\n" % (build.hexdigest()[:16], json.dumps(urls, indent=0)))
    write_if_changed(os.path.join(out, "sw.js"), sw)
    write_if_changed(os.path.join(out, "game-files.txt"), "\n".join(sorted(files + ["sw.js"])) + "\n")


if __name__ == "__main__":
    main()
