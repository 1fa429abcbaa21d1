#!/usr/bin/env python3
# Assembles the page folder from the compiled program and the built content: content packages (the
# shared one and one per profile), every file but the entry points under a content-hashed name, the
# page from shell.html with its file list inlined, the web app manifest, the service worker, icons,
# and gzip (and brotli, when the tool is there) copies of whatever they make smaller.
import argparse
import gzip
import hashlib
import json
import os
import shutil
import subprocess
import sys

# The profiles the game's rule can choose for a browser's buffer (the others are for fixed devices).
PROFILES = ["480800", "7201280"]
# The full CJK font stays out (5 MB): the subset draws every text the game has.
LEFT_OUT = {"Fonts/wqy-microhei.ttc"}


def short_hash(data):
    return hashlib.sha256(data).hexdigest()[:12]


def versioned(out, stem, ext, data):
    name = f"{stem}.{short_hash(data)}{ext}"
    with open(os.path.join(out, name), "wb") as f:
        f.write(data)
    return name


def files_under(root, folder):
    base = os.path.join(root, folder)
    for here, dirs, names in os.walk(base):
        dirs.sort()
        for n in sorted(names):
            full = os.path.join(here, n)
            rel = os.path.relpath(full, root).replace(os.sep, "/")
            if rel not in LEFT_OUT:
                yield rel, full


# One package: the files one after another; its index gives each one's path, offset and size.
def pack(out, name, resources, folders):
    blob, index = bytearray(), []
    for folder in folders:
        for rel, full in files_under(resources, folder):
            with open(full, "rb") as f:
                data = f.read()
            index.append([rel, len(blob), len(data)])
            blob += data
    if not index:
        sys.exit(f"package: no files for the {name} package under {resources}")
    blob = bytes(blob)
    return {"file": versioned(out, f"content-{name}", ".pack", blob), "size": len(blob),
            "sha256": hashlib.sha256(blob).hexdigest(), "files": index}


def icon(out, svg, size, rsvg):
    tmp = os.path.join(out, f".icon-{size}.png")
    subprocess.run([rsvg, "-w", str(size), "-h", str(size), "-o", tmp, svg], check=True)
    with open(tmp, "rb") as f:
        data = f.read()
    os.remove(tmp)
    return versioned(out, f"icon-{size}", ".png", data)


def compress(out, brotli):
    for name in sorted(os.listdir(out)):
        full = os.path.join(out, name)
        if name.startswith(".") or name.endswith((".gz", ".br")) or not os.path.isfile(full):
            continue
        with open(full, "rb") as f:
            data = f.read()
        # Only where it saves something worth a second copy (not pictures or sound already compressed).
        packed = gzip.compress(data, 9, mtime=0)
        if len(packed) < len(data) * 0.95:
            with open(full + ".gz", "wb") as f:
                f.write(packed)
        if brotli:
            subprocess.run([brotli, "-q", "11", "-f", "-o", full + ".br", full], check=True)
            if os.path.getsize(full + ".br") >= len(data) * 0.95:
                os.remove(full + ".br")


def main():
    p = argparse.ArgumentParser(description=__doc__)
    p.add_argument("--program", required=True, help="folder with the compiled index.js and index.wasm")
    p.add_argument("--resources", required=True, help="a built Resources folder")
    p.add_argument("--source", required=True, help="the web/ source folder")
    p.add_argument("--icon", required=True, help="the game's SVG icon")
    p.add_argument("--version", required=True)
    p.add_argument("--out", required=True)
    p.add_argument("--rsvg", default=shutil.which("rsvg-convert") or "rsvg-convert")
    a = p.parse_args()

    for profile in PROFILES:
        if not os.path.isdir(os.path.join(a.resources, profile)):
            sys.exit(f"package: {a.resources} has no {profile} content (build the content first)")
    if os.path.isdir(a.out):
        shutil.rmtree(a.out)
    os.makedirs(a.out)

    def read(path):
        with open(path, "rb") as f:
            return f.read()

    config = {"version": a.version, "packages": {}, "splash": {}}
    config["script"] = versioned(a.out, "fizzlet", ".js", read(os.path.join(a.program, "index.js")))
    wasm = read(os.path.join(a.program, "index.wasm"))
    config["wasm"] = {"file": versioned(a.out, "fizzlet", ".wasm", wasm), "size": len(wasm)}
    # The fonts are needed to start; the sounds come after (no sound plays before the first touch anyway).
    config["packages"]["common"] = pack(a.out, "common", a.resources, ["Fonts"])
    config["packages"]["sound"] = pack(a.out, "sound", a.resources, ["Sound"])
    for profile in PROFILES:
        config["packages"][profile] = pack(a.out, profile, a.resources, [profile])
        splash = read(os.path.join(a.resources, profile, "Splash", "Splash.jpg"))
        config["splash"][profile] = versioned(a.out, f"splash-{profile}", ".jpg", splash)
    icons = {size: icon(a.out, a.icon, size, a.rsvg) for size in (192, 512)}
    config["icon"] = icons[192]
    host = versioned(a.out, "host", ".js", read(os.path.join(a.source, "host.js")))
    loader = versioned(a.out, "loader", ".js", read(os.path.join(a.source, "loader.js")))
    # The build's name: what the service worker's cache is called after; any file changed changes it.
    digest = hashlib.sha256(json.dumps(config, sort_keys=True).encode() + host.encode() + loader.encode())
    config["build"] = digest.hexdigest()[:12]

    manifest = {
        "name": "Fizzlet", "short_name": "Fizzlet", "start_url": "./", "scope": "./", "display": "standalone",
        "orientation": "portrait", "background_color": "#1b1430", "theme_color": "#1b1430",
        "icons": [{"src": icons[s], "sizes": f"{s}x{s}", "type": "image/png", "purpose": "any"} for s in (192, 512)],
    }
    with open(os.path.join(a.out, "manifest.webmanifest"), "w") as f:
        json.dump(manifest, f, indent=1)

    shell = read(os.path.join(a.source, "shell.html")).decode()
    page = (shell.replace("{{CONFIG}}", json.dumps(config, separators=(",", ":")))
            .replace("{{HOST}}", host).replace("{{LOADER}}", loader).replace("{{ICON}}", icons[192]))
    with open(os.path.join(a.out, "index.html"), "w") as f:
        f.write(page)

    # Everything of this build but the content the chosen profile does not need: a visit caches what it
    # used, so the worker precaches the shared files and fetches the profile's package as asked.
    shared = ["./", config["script"], config["wasm"]["file"], config["packages"]["common"]["file"],
              config["packages"]["sound"]["file"], host, loader,
              icons[192], icons[512], "manifest.webmanifest"]
    versioned_files = shared + [config["packages"][pr]["file"] for pr in PROFILES] + list(config["splash"].values())
    worker = read(os.path.join(a.source, "sw.js")).decode()
    worker = worker.replace("{{BUILD}}", config["build"]).replace("{{FILES}}", json.dumps(versioned_files))
    with open(os.path.join(a.out, "sw.js"), "w") as f:
        f.write(worker)

    compress(a.out, shutil.which("brotli"))


if __name__ == "__main__":
    main()
