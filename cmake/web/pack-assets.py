#!/usr/bin/env python3
"""Splits the built asset folder into packs the page fetches.

The first pack holds what the splash draws and plays, every scene and prefab
file and the font: all the program waits for before it starts, so the splash
shows as soon as the program is in. The main menu's pictures follow in a pack
of their own, fetched while the splash plays; the pictures and sounds every
later screen may use follow in a shared pack, and each other scene's
pictures and sounds in packs of their own, in the order a child meets
them, fetched while the child plays. A scene names its files as strings
("family/name" for a sprite, a clip's name), so any string that names an asset
counts, and prefabs count for the scenes that name them.

    pack-assets.py ASSET_DIR OUT_DIR

writes OUT_DIR/NAME.pack (the files, one after another) and OUT_DIR/packs.json:
  {"packs": [{"name", "file", "bytes", "hash", "files": [[path, offset, length], ...]}],
   "scenes": {scene: [pack names it needs]}}
"""
import hashlib
import json
import os
import sys

FIRST_SCENES = ["Splash", "Mainmenu"]
# The scene the program opens with: only its pictures are in the first pack.
OPENING_SCENE = "Splash"
# The sounds of the first screens' touches and buttons: every touch is heard.
FIRST_CLIPS = ["tap", "click", "button_click"]
# The rest in the order play reaches them; scenes not named here come last.
PLAY_ORDER = ["Selection", "LoadingScene", "BatterMake", "OvenBake"]
# Scenes reached before any station: they do not wait for the files that only
# the code names (the "more" pack, fetched right after them).
BEFORE_STATIONS = FIRST_SCENES + ["Selection", "LoadingScene"]


def strings(node):
    if isinstance(node, str):
        yield node
    elif isinstance(node, dict):
        for v in node.values():
            yield from strings(v)
    elif isinstance(node, list):
        for v in node:
            yield from strings(v)


def main(asset_dir, out_dir):
    files = []
    for root, _, names in os.walk(asset_dir):
        for n in names:
            files.append(os.path.relpath(os.path.join(root, n), asset_dir).replace(os.sep, "/"))
    files.sort()

    clips = {}
    manifest = os.path.join(asset_dir, "sounds", "sounds.json")
    if os.path.exists(manifest):
        with open(manifest) as f:
            for c in json.load(f):
                clips[c["name"]] = "sounds/" + c["file"]

    def load(rel):
        with open(os.path.join(asset_dir, rel)) as f:
            return json.load(f)

    prefabs = {f[len("prefabs/"):-5]: load(f) for f in files if f.startswith("prefabs/") and f.endswith(".json")}
    scenes = {f[len("scenes/"):-5]: load(f) for f in files if f.startswith("scenes/") and f.endswith(".json")}
    present = set(files)

    def named_files(doc, seen):
        out = set()
        for s in strings(doc):
            if s in prefabs and s not in seen:
                seen.add(s)
                out |= named_files(prefabs[s], seen)
            if "sprites/" + s + ".png" in present:
                out.add("sprites/" + s + ".png")
            if s in clips and clips[s] in present:
                out.add(clips[s])
        return out

    named_by_scenes = set()
    for doc in scenes.values():
        named_by_scenes |= named_files(doc, set())
    # The first pack: the data files (small, and any scene may read them), the
    # font, the pictures the splash draws and the sounds of the first screens'
    # buttons. Their other sounds (the menu's music, the praise) follow in the
    # shared pack: a clip that arrives late is heard from then on, while a
    # picture must be there for its scene to load. The menu's pictures come
    # next, in their own pack, while the splash shows.
    first = {f for f in files if not f.startswith(("sprites/", "sounds/")) or f == "sounds/sounds.json"}
    first |= {clips[c] for c in FIRST_CLIPS if c in clips and clips[c] in present}
    menu = set()
    for s in FIRST_SCENES:
        if s in scenes:
            pictures = {f for f in named_files(scenes[s], set()) if f.startswith("sprites/")}
            if s == OPENING_SCENE:
                first |= pictures
            else:
                menu |= pictures
    menu -= first
    # Then what every later screen may use: the shared interface pictures, the
    # prefabs' pictures and sounds, the sounds only the code plays.
    shared = {f for f in files if f.startswith("sprites/common/")}
    for s in FIRST_SCENES:
        if s in scenes:
            shared |= named_files(scenes[s], set())
    shared |= {f for f in files if f.startswith("sounds/") and f not in named_by_scenes}
    for doc in prefabs.values():
        shared |= named_files(doc, set())
    shared -= first | menu

    order = [s for s in PLAY_ORDER if s in scenes] + sorted(s for s in scenes if s not in PLAY_ORDER and s not in FIRST_SCENES)
    packs = [("start", sorted(first))]
    if menu:
        packs.append(("menu", sorted(menu)))
    if shared:
        packs.append(("shared", sorted(shared)))
    taken = first | menu | shared
    needs = {s: ["start"] for s in scenes}
    owner = {f: "start" for f in first}
    owner.update({f: "menu" for f in menu})
    owner.update({f: "shared" for f in shared})
    for s in FIRST_SCENES:
        if s in scenes:
            mine = named_files(scenes[s], set()) & (first | menu)
            needs[s] = [n for n, _ in packs if n in {owner[f] for f in mine} | {"start"}]
    # Files no scene names: the code picks them (frames, states), at any station.
    named_by_code = sorted(present - taken - named_by_scenes)
    for s in order:
        if s not in BEFORE_STATIONS and named_by_code:
            packs.append(("more", named_by_code))
            taken |= set(named_by_code)
            for f in named_by_code:
                owner[f] = "more"
            named_by_code = []
        mine = named_files(scenes[s], set())
        new = sorted(mine - taken)
        if new:
            packs.append((s, new))
            taken |= set(new)
            for f in new:
                owner[f] = s
        wanted = {owner[f] for f in mine} | {"start"}
        if shared:
            wanted.add("shared")
        if s not in BEFORE_STATIONS and any(n == "more" for n, _ in packs):
            wanted.add("more")
        needs[s] = sorted(wanted, key=lambda p: [n for n, _ in packs].index(p))
    rest = sorted(present - taken)
    if rest:
        packs.append(("rest", rest))

    os.makedirs(out_dir, exist_ok=True)
    index = {"packs": [], "scenes": needs}
    for name, members in packs:
        file = name.replace(".", "_") + ".pack"
        entries, offset = [], 0
        digest = hashlib.sha256()
        with open(os.path.join(out_dir, file), "wb") as out:
            for rel in members:
                with open(os.path.join(asset_dir, rel), "rb") as f:
                    data = f.read()
                out.write(data)
                digest.update(data)
                entries.append([rel, offset, len(data)])
                offset += len(data)
        # The hash names the pack's version, so a cached copy never outlives it.
        index["packs"].append({"name": name, "file": file, "bytes": offset, "hash": digest.hexdigest()[:16],
                               "files": entries})
    with open(os.path.join(out_dir, "packs.json"), "w") as f:
        json.dump(index, f, separators=(",", ":"))
    for p in index["packs"]:
        print(f"pack {p['name']}: {len(p['files'])} files, {p['bytes']} bytes")


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
