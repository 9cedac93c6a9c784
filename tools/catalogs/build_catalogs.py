#!/usr/bin/python3
"""Builds the two outline catalogs shipped in resources/ from pinned sources.

webdizin.bin: Google Fonts families, from the @fontsource packages of type
"google" (WOFF2 files split into unicode subsets) and, for families Fontsource
does not carry, the @expo-google-fonts packages (one TTF per face). Fontsource
comes first: its tarballs are the smaller ones for most families, since a face
there is a few subset files rather than one file with every script.

katalog.bin and katalog_bilgi.json: families that are not Google's, from the
@fontsource packages of any other type and from Debian font packages, each
with its source's name and home page.

The package lists beside this script pin names and versions, so that a rerun
gives the same catalogs. Downloads and unpacked files live in a cache folder
outside the repository and are reused by the next run. The encoder program
(encode_catalog) reads the fonts, picks one face per family, checks coverage
and writes the catalog; it prints what it kept and what it skipped.
"""

import argparse
import concurrent.futures
import json
import os
import pathlib
import subprocess
import sys
import tarfile
import tempfile

HERE = pathlib.Path(__file__).resolve().parent
REPO = HERE.parent.parent
FONT_SUFFIXES = {".ttf", ".otf", ".ttc", ".otc"}
# Subset files are searched in this order for each character, so the Latin
# letters come from the Latin files ("all" in older packages holds every
# subset); the others follow in name order.
FIRST_SUBSETS = ["all", "latin", "latin-ext"]


def log(*parts):
    print(*parts, file=sys.stderr, flush=True)


def read_list(name):
    """Lines of a package list: (name, version), comments and blanks left out."""
    rows = []
    for line in (HERE / name).read_text().splitlines():
        line = line.split("#", 1)[0].strip()
        if line:
            package, version = line.split()
            rows.append((package, version))
    return rows


def read_exclusions():
    """excluded_families.txt: family name -> why it is left out."""
    out = {}
    for line in (HERE / "excluded_families.txt").read_text().splitlines():
        if line.strip() and not line.startswith("#"):
            family, why = line.split("\t", 1)
            out[family.strip()] = why.strip()
    return out


def run(cmd, cwd=None):
    return subprocess.run(cmd, cwd=cwd, capture_output=True, text=True)


# --- npm -------------------------------------------------------------------

def npm_tarball_name(package, version):
    # npm pack's own naming: scope and name joined by "-", "@" dropped.
    return package.lstrip("@").replace("/", "-") + "-" + version + ".tgz"


def fetch_batch(rows, folder, cached, command, what):
    """Fetches a batch of (package, version) in one run of `command(tmp, todo)`
    (argv and working folder): starting the tool costs more than fetching a
    small package. `cached(folder, package, version)` finds a fetched file in
    a folder, or None. Files land in a private folder and are moved into the
    cache whole, so an interrupted run leaves no partial file. A batch that
    fails is retried one package at a time to tell which package failed.
    Returns {(package, version): (path, None) or (None, error)}."""
    out, todo = {}, []
    for package, version in rows:
        target = cached(folder, package, version)
        if target:
            out[(package, version)] = (target, None)
        else:
            todo.append((package, version))
    if not todo:
        return out
    with tempfile.TemporaryDirectory(dir=folder) as tmp:
        argv, cwd = command(tmp, todo)
        result = run(argv, cwd=cwd)
        if result.returncode != 0 and len(todo) > 1:
            for row in todo:
                out.update(fetch_batch([row], folder, cached, command, what))
            return out
        for package, version in todo:
            found = cached(pathlib.Path(tmp), package, version)
            if found:
                os.replace(found, folder / found.name)
                out[(package, version)] = (folder / found.name, None)
            else:
                lines = (result.stderr.strip() or f"{what} failed").splitlines()
                out[(package, version)] = (None, lines[-1] if lines else f"{what} failed")
    return out


def npm_fetch(rows, folder):
    """fetch_batch with npm pack."""
    def cached(where, package, version):
        path = where / npm_tarball_name(package, version)
        return path if path.exists() else None

    def command(tmp, todo):
        return ["npm", "pack", "--silent", "--pack-destination", tmp] + [f"{p}@{v}" for p, v in todo], None

    return fetch_batch(rows, folder, cached, command, "npm pack")


def npm_unpack(tarball, folder):
    """The package's JSON files and font files, once; returns the package folder."""
    out = folder / tarball.name[:-len(".tgz")]
    done = out / ".unpacked"
    if done.exists():
        return out / "package"
    with tarfile.open(tarball) as tar:
        # Plain files inside the package folder only.
        wanted = [m for m in tar.getmembers()
                  if m.isfile() and m.name.endswith((".json", ".woff2", ".woff", ".ttf", ".otf"))
                  and m.name.startswith("package/") and ".." not in m.name.split("/")]
        tar.extractall(out, members=wanted)
    done.touch()
    return out / "package"


def fontsource_field(meta, name, older_name):
    """A metadata field under its current name or the one of 4.x packages."""
    return meta.get(name, meta.get(older_name, ""))


def fontsource_faces(folder, meta):
    """One candidate per (weight, style): its subset files, Latin first.

    WOFF2 files when the package has them, else WOFF."""
    files = sorted((folder / "files").glob("*.woff2")) or sorted((folder / "files").glob("*.woff"))
    faces = {}
    prefix = fontsource_field(meta, "id", "fontId") + "-"
    for f in files:
        stem = f.name[len(prefix):].rsplit(".", 1)[0] if f.name.startswith(prefix) else None
        if not stem:
            continue
        parts = stem.rsplit("-", 2)
        if len(parts) != 3:
            continue
        subset, weight, style = parts
        if not weight.isdigit():
            continue  # a variable font's file, beside the static cuts
        faces.setdefault((weight, style), []).append((subset, f))

    def order(item):
        subset, f = item
        return (FIRST_SUBSETS.index(subset) if subset in FIRST_SUBSETS else len(FIRST_SUBSETS), subset)

    return [[str(f) for _, f in sorted(items, key=order)] for _, items in sorted(faces.items())]


def expo_faces(folder):
    return [[str(f)] for f in sorted(folder.glob("*/*.ttf"))]


# --- Debian ----------------------------------------------------------------

def deb_name(package, version):
    # apt-get download's naming, with the version's ":" escaped.
    return f"{package}_{version.replace(':', '%3a')}_"


def deb_fetch(rows, folder):
    """fetch_batch with apt-get download."""
    def cached(where, package, version):
        found = sorted(where.glob(deb_name(package, version) + "*.deb"))
        return found[0] if found else None

    def command(tmp, todo):
        return ["apt-get", "download", "-q"] + [f"{p}={v}" for p, v in todo], tmp

    return fetch_batch(rows, folder, cached, command, "apt-get download")


def deb_unpack(deb, folder):
    out = folder / deb.name[:-len(".deb")]
    done = out / ".unpacked"
    if not done.exists():
        out.mkdir(parents=True, exist_ok=True)
        subprocess.run(["dpkg-deb", "-x", str(deb), str(out)], check=True)
        done.touch()
    return out


def deb_field(deb, field):
    result = run(["dpkg-deb", "-f", str(deb), field])
    return result.stdout.strip() if result.returncode == 0 else ""


# --- the run ----------------------------------------------------------------

def fetch_all(rows, fetch, folder, workers, batch):
    """(package, version) -> (path, None) or (None, error), fetched by
    `workers` parallel runs of `fetch` over batches of `batch` rows."""
    folder.mkdir(parents=True, exist_ok=True)
    out = {}
    batches = [rows[i:i + batch] for i in range(0, len(rows), batch)]
    with concurrent.futures.ThreadPoolExecutor(workers) as pool:
        for n, result in enumerate(pool.map(lambda b: fetch(b, folder), batches), 1):
            out.update(result)
            log(f"  {min(n * batch, len(rows))}/{len(rows)} fetched")
    return out


def encode(encoder, job, path):
    path.write_text(json.dumps(job, ensure_ascii=False, indent=1))
    result = subprocess.run([str(encoder), str(path)])
    if result.returncode != 0:
        sys.exit(f"{encoder} failed on {path}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--cache", type=pathlib.Path,
                        default=pathlib.Path(os.environ.get("XDG_CACHE_HOME", pathlib.Path.home() / ".cache"))
                        / "glifora-catalogs",
                        help="folder for downloads and unpacked files (kept between runs)")
    parser.add_argument("--encoder", type=pathlib.Path, default=REPO / "build" / "tools" / "catalogs" / "encode_catalog",
                        help="the encode_catalog program")
    parser.add_argument("--out", type=pathlib.Path, default=REPO / "resources", help="where the catalogs go")
    parser.add_argument("--em", type=int, default=1000, help="units per em of the catalogs")
    parser.add_argument("--workers", type=int, default=4, help="parallel downloads")
    args = parser.parse_args()
    cache = args.cache.resolve()
    if not args.encoder.exists():
        sys.exit(f"no encoder at {args.encoder}: build the encode_catalog target first")

    npm_rows = read_list("npm_packages.txt")
    fontsource = [r for r in npm_rows if r[0].startswith("@fontsource/")]
    expo = [r for r in npm_rows if r[0].startswith("@expo-google-fonts/")]

    log(f"fetching {len(fontsource)} Fontsource packages")
    fetched = fetch_all(fontsource, npm_fetch, cache / "npm", args.workers, 20)
    google, other, problems = [], [], []
    google_slugs = set()
    for (package, version), (tarball, error) in sorted(fetched.items()):
        if error:
            problems.append((package, f"cannot fetch: {error}"))
            continue
        try:
            folder = npm_unpack(tarball, cache / "unpacked")
            meta = json.loads((folder / "metadata.json").read_text())
            info = json.loads((folder / "package.json").read_text())
        except (OSError, ValueError, tarfile.TarError) as e:
            problems.append((package, f"unreadable package: {e}"))
            continue
        kind = meta.get("type", "")
        if kind == "icons":
            problems.append((package, "icon font"))
            continue
        candidates = [{"aile": fontsource_field(meta, "family", "fontName"), "tur": meta.get("category", ""), "dosyalar": files,
                       "paket": package, "kaynak": "Fontsource", "adres": info.get("homepage", "")}
                      for files in fontsource_faces(folder, meta)]
        if not candidates:
            problems.append((package, "no font files"))
        elif kind == "google":
            google += candidates
            google_slugs.add(package.split("/", 1)[1])
        else:
            other += candidates

    missing = [r for r in expo if r[0].split("/", 1)[1] not in google_slugs]
    log(f"fetching {len(missing)} Expo packages for families Fontsource lacks")
    fetched = fetch_all(missing, npm_fetch, cache / "npm", args.workers, 20)
    for (package, version), (tarball, error) in sorted(fetched.items()):
        if error:
            problems.append((package, f"cannot fetch: {error}"))
            continue
        try:
            folder = npm_unpack(tarball, cache / "unpacked")
            meta = json.loads((folder / "metadata.json").read_text())
        except (OSError, ValueError, tarfile.TarError) as e:
            problems.append((package, f"unreadable package: {e}"))
            continue
        faces = expo_faces(folder)
        if not faces:
            problems.append((package, "no font files"))
        google += [{"aile": meta.get("family", ""), "tur": meta.get("category", ""), "dosyalar": files,
                    "paket": package, "kaynak": "Expo Google Fonts"} for files in faces]

    debian = read_list("debian_packages.txt")
    log(f"fetching {len(debian)} Debian packages")
    fetched = fetch_all(debian, deb_fetch, cache / "deb", args.workers, 20)
    # Debian's packages come before Fontsource's web subsets of the same
    # family, and among themselves in the list's order.
    debian_candidates = []
    for package, version in debian:
        deb, error = fetched[(package, version)]
        if error:
            problems.append((package, f"cannot fetch: {error}"))
            continue
        folder = deb_unpack(deb, cache / "unpacked")
        files = sorted(f for f in folder.rglob("*") if f.suffix.lower() in FONT_SUFFIXES and f.is_file())
        if not files:
            problems.append((package, "no font files"))
        # The family name comes from each font; a file may hold several faces.
        homepage = deb_field(deb, "Homepage")
        debian_candidates += [{"aile": "", "tur": "", "dosyalar": [str(f)], "paket": package,
                               "kaynak": f"Debian {package}", "adres": homepage, "yuzler": True}
                              for f in files]
    other = debian_candidates + other

    for package, why in problems:
        print(f"skipped package {package}: {why}")

    args.out.mkdir(parents=True, exist_ok=True)
    jobs = cache / "jobs"
    jobs.mkdir(exist_ok=True)
    encode(args.encoder, {"em": args.em, "katalog": str(args.out / "webdizin.bin"), "adaylar": google},
           jobs / "webdizin.json")
    # The other catalog leaves out what the Google catalog already holds.
    encode(args.encoder, {"em": args.em, "katalog": str(args.out / "katalog.bin"),
                          "bilgi": str(args.out / "katalog_bilgi.json"),
                          "haric": str(args.out / "webdizin.bin"), "disla": read_exclusions(),
                          "adaylar": other},
           jobs / "katalog.json")


if __name__ == "__main__":
    main()
