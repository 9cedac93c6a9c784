#!/usr/bin/python3
"""Builds the two outline catalogs shipped in resources/ from pinned sources.

webdizin.bin: Google Fonts families. From a checkout of the Google Fonts
repository when one is given (--google-fonts: its ofl/, apache/ and ufl/
folders, one folder per family with METADATA.pb and the font files); its
families come first. Then from the @fontsource packages of type
"google" (WOFF2 files split into unicode subsets) and, for families Fontsource
does not carry, the @expo-google-fonts packages (one TTF per face). Fontsource
comes first: its tarballs are the smaller ones for most families, since a face
there is a few subset files rather than one file with every script.

katalog.bin and katalog_bilgi.json: families that are not Google's, from the
@fontsource packages of any other type and from Debian font packages, each
with its source's name and home page (a Debian package without a Homepage
field gives the address its copyright file names as the fonts' source).

The package lists beside this script pin names and versions, so that a rerun
gives the same catalogs. Downloads and unpacked files live in a cache folder
outside the repository and are reused by the next run. The encoder program
(encode_catalog) reads the fonts, picks one face per family, checks coverage,
leaves out fonts whose letters are no text, classes each family as the
library classes its faces and writes the catalog; it prints what it kept and
what it skipped, with the reason.
"""

import argparse
import codecs
import concurrent.futures
import json
import os
import pathlib
import re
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
    """One candidate per (weight, style): its weight as the package names it
    (the files' own weight class may differ: thin cuts often say 250 for
    both 100 and 200) and its subset files, Latin first.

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

    return [(int(weight), [str(f) for _, f in sorted(items, key=order)])
            for (weight, _), items in sorted(faces.items())]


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


WEB_ADDRESS = re.compile(r"https?://[^\s'\"<>()]+")


def debian_homepage(homepage, unpacked, package):
    """The package's Homepage field; without one, the fonts' source as the
    package's copyright file names it: the machine-readable format's Source
    field, or the "downloaded from" line of the older free-form files."""
    if homepage:
        return homepage
    try:
        text = (unpacked / "usr" / "share" / "doc" / package / "copyright").read_text(errors="replace")
    except OSError:
        return ""
    header = text.split("\n\n", 1)[0]
    source = re.search(r"^Source:\s*(\S+)", header, re.M)
    if source and WEB_ADDRESS.fullmatch(source.group(1)):
        return source.group(1)
    downloaded = re.search(r"downloaded\s+from\s*['\"<]?(" + WEB_ADDRESS.pattern + ")", text, re.I)
    return downloaded.group(1) if downloaded else ""


# --- a checkout of the Google Fonts repository ------------------------------

GOOGLE_FONTS_FOLDERS = ["ofl", "apache", "ufl"]
TEXTPROTO_TOKEN = re.compile(r"""\s+|\#[^\n]*|"(?:[^"\\\n]|\\.)*"|'(?:[^'\\\n]|\\.)*'|[A-Za-z_][\w.]*|[-+]?[\w.+-]+|[:{}<>\[\],;]""")


def parse_textproto(text):
    """A protocol buffer in text format, as the repository's METADATA.pb files
    are written: `key: value` fields and `key { ... }` messages, a repeated
    key giving a list. Strings are unescaped (the files write non-ASCII text
    as octal UTF-8 bytes); numbers and enum names stay text. Raises
    ValueError on anything else."""
    tokens = [t for t in TEXTPROTO_TOKEN.findall(text) if t.strip() and not t.startswith("#")]
    if "".join(TEXTPROTO_TOKEN.findall(text)) != text:
        raise ValueError("not a text-format protocol buffer")
    pos = 0

    def value(token):
        if token[0] in "\"'":
            return codecs.escape_decode(token[1:-1].encode("utf-8"))[0].decode("utf-8", "replace")
        return token

    def message(end):
        nonlocal pos
        fields = {}
        while pos < len(tokens) and tokens[pos] != end:
            key = tokens[pos]
            if not re.fullmatch(r"[A-Za-z_][\w.]*", key) or pos + 1 >= len(tokens):
                raise ValueError(f"unexpected {key!r}")
            pos += 1
            if tokens[pos] == ":":
                pos += 1
            if pos >= len(tokens):
                raise ValueError(f"{key} has no value")
            opening = tokens[pos]
            if opening in "{<":
                pos += 1
                item = message("}" if opening == "{" else ">")
                pos += 1
            elif opening in "}>:[],;":
                raise ValueError(f"{key} has no value")
            else:
                item = value(opening)
                pos += 1
                # Adjacent strings are one string.
                while pos < len(tokens) and tokens[pos][0] in "\"'" and isinstance(item, str):
                    item += value(tokens[pos])
                    pos += 1
            fields.setdefault(key, []).append(item)
            if pos < len(tokens) and tokens[pos] in ",;":
                pos += 1
        if end and pos >= len(tokens):
            raise ValueError("a message is not closed")
        return fields

    fields = message(None)
    if pos != len(tokens):
        raise ValueError(f"unexpected {tokens[pos]!r}")
    return fields


def first(fields, key):
    """The first value of a field that holds text, else ""."""
    values = [v for v in fields.get(key, []) if isinstance(v, str)]
    return values[0] if values else ""


def slug_key(name):
    """Family folder names, package names and family names compared alike."""
    return re.sub(r"[^a-z0-9]", "", name.lower())


def google_fonts_candidates(tree, problems):
    """Candidates from a checkout of the Google Fonts repository: one per font
    file its METADATA.pb lists, with the family name and category it states.
    A file is looked for in the family's own folder only."""
    out = []
    for licence in GOOGLE_FONTS_FOLDERS:
        for meta_path in sorted((tree / licence).glob("*/METADATA.pb")):
            folder = meta_path.parent
            where = f"{licence}/{folder.name}"
            try:
                meta = parse_textproto(meta_path.read_text(encoding="utf-8"))
            except (OSError, UnicodeDecodeError, ValueError) as e:
                problems.append((where, f"unreadable METADATA.pb: {e}"))
                continue
            family = first(meta, "name")
            files = []
            for face in meta.get("fonts", []):
                name = first(face, "filename") if isinstance(face, dict) else ""
                if name and pathlib.PurePath(name).name == name and not name.startswith("."):
                    path = folder / name
                    if path.is_file():
                        files.append(path)
            if not family or not files:
                problems.append((where, "no family name or no font files"))
                continue
            out += [{"aile": family, "tur": first(meta, "category"), "dosyalar": [str(f)],
                     "paket": "Google Fonts " + where, "kaynak": "Google Fonts", "adres": "",
                     "yuzler": True} for f in sorted(set(files))]
    return out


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


def package_rows(prefix, skip):
    """The listed npm packages under `prefix` ("@fontsource/") whose name
    (compared by slug_key) `skip` does not hold."""
    return [r for r in read_list("npm_packages.txt")
            if r[0].startswith(prefix) and slug_key(r[0].split("/", 1)[1]) not in skip]


def fontsource_candidates(cache, workers, skip, problems):
    """(Google candidates, other candidates, Google slugs) from the Fontsource
    packages, leaving out the packages whose name `skip` holds."""
    rows = package_rows("@fontsource/", skip)
    log(f"fetching {len(rows)} Fontsource packages")
    fetched = fetch_all(rows, npm_fetch, cache / "npm", workers, 20)
    google, other, slugs = [], [], set()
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
        candidates = [{"aile": fontsource_field(meta, "family", "fontName"), "tur": meta.get("category", ""),
                       "agirlik": weight, "dosyalar": files, "paket": package, "kaynak": "Fontsource",
                       "adres": info.get("homepage", "")}
                      for weight, files in fontsource_faces(folder, meta)]
        if not candidates:
            problems.append((package, "no font files"))
        elif kind == "google":
            google += candidates
            slugs.add(slug_key(package.split("/", 1)[1]))
        else:
            other += candidates
    return google, other, slugs


def expo_candidates(cache, workers, skip, problems):
    """Candidates from the Expo packages of the families `skip` does not hold."""
    rows = package_rows("@expo-google-fonts/", skip)
    log(f"fetching {len(rows)} Expo packages for families Fontsource lacks")
    fetched = fetch_all(rows, npm_fetch, cache / "npm", workers, 20)
    out = []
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
        out += [{"aile": meta.get("family", ""), "tur": meta.get("category", ""), "dosyalar": files,
                 "paket": package, "kaynak": "Expo Google Fonts"} for files in faces]
    return out


def debian_candidates(cache, workers, problems):
    """Candidates from the Debian packages, in the list's order; the family
    name comes from each font, and a file may hold several faces."""
    debian = read_list("debian_packages.txt")
    log(f"fetching {len(debian)} Debian packages")
    fetched = fetch_all(debian, deb_fetch, cache / "deb", workers, 20)
    out = []
    for package, version in debian:
        deb, error = fetched[(package, version)]
        if error:
            problems.append((package, f"cannot fetch: {error}"))
            continue
        folder = deb_unpack(deb, cache / "unpacked")
        files = sorted(f for f in folder.rglob("*") if f.suffix.lower() in FONT_SUFFIXES and f.is_file())
        if not files:
            problems.append((package, "no font files"))
        homepage = debian_homepage(deb_field(deb, "Homepage"), folder, package)
        out += [{"aile": "", "tur": "", "dosyalar": [str(f)], "paket": package,
                 "kaynak": f"Debian {package}", "adres": homepage, "yuzler": True}
                for f in files]
    return out


def main(argv=None):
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
    parser.add_argument("--google-fonts", type=pathlib.Path,
                        help="a checkout of the Google Fonts repository; its families take precedence")
    parser.add_argument("--no-packages", action="store_true",
                        help="fetch no npm or Debian packages (the checkout alone)")
    args = parser.parse_args(argv)
    cache = args.cache.resolve()
    if not args.encoder.exists():
        sys.exit(f"no encoder at {args.encoder}: build the encode_catalog target first")
    if args.google_fonts and not any((args.google_fonts / d).is_dir() for d in GOOGLE_FONTS_FOLDERS):
        sys.exit(f"{args.google_fonts} has none of the folders {', '.join(GOOGLE_FONTS_FOLDERS)}")

    problems = []
    # The encoder keeps a family from the first candidate that offers it, so
    # the order of the lists is the order of precedence.
    google = google_fonts_candidates(args.google_fonts, problems) if args.google_fonts else []
    # A family the checkout holds is not fetched again (the folder is named
    # after the family in ASCII, as the packages are).
    in_checkout = {slug_key(pathlib.Path(c["dosyalar"][0]).parent.name) for c in google}
    other = []
    if not args.no_packages:
        fontsource, fontsource_other, slugs = fontsource_candidates(cache, args.workers, in_checkout, problems)
        google += fontsource
        google += expo_candidates(cache, args.workers, in_checkout | slugs, problems)
        # Debian's packages come before Fontsource's web subsets of the same family.
        other = debian_candidates(cache, args.workers, problems) + fontsource_other

    for package, why in problems:
        print(f"skipped package {package}: {why}", flush=True)

    args.out.mkdir(parents=True, exist_ok=True)
    jobs = cache / "jobs"
    jobs.mkdir(parents=True, exist_ok=True)
    encode(args.encoder, {"em": args.em, "katalog": str(args.out / "webdizin.bin"), "disla": read_exclusions(),
                          "adaylar": google},
           jobs / "webdizin.json")
    # The other catalog leaves out what the Google catalog already holds.
    encode(args.encoder, {"em": args.em, "katalog": str(args.out / "katalog.bin"),
                          "bilgi": str(args.out / "katalog_bilgi.json"),
                          "haric": str(args.out / "webdizin.bin"), "disla": read_exclusions(),
                          "adaylar": other},
           jobs / "katalog.json")


if __name__ == "__main__":
    main()
