#!/usr/bin/env bash
# Installs the Debian packages the build needs, and only those that are missing.
# Usage: scripts/install-deps.sh [base] [windows] ...   (base is always included)
# Safe to run again and again: when everything is present it only runs dpkg-query.
# It also makes sure node and npm exist (the link's page is built with npm) and
# fetches the single header of cpp-httplib (below) into build-deps/, which is
# never committed.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)

declare -A groups=(
  [base]="cmake make g++ clang python3 pkg-config dpkg-dev nlohmann-json3-dev googletest libgtest-dev libgmock-dev libbenchmark-dev libfreetype-dev libpng-dev fonts-dejavu-core liblua5.1-0-dev"
  [windows]="g++-mingw-w64-i686 g++-mingw-w64-x86-64 binutils-mingw-w64-i686 binutils-mingw-w64-x86-64 clang lld llvm wine wine32:i386 wine64"
  [tools]="clang libclang-rt-14-dev valgrind linux-perf"
  [browser]="chromium"
)

wanted=()
for g in base "$@"; do
  [[ -n "${groups[$g]:-}" ]] || { echo "install-deps: unknown group '$g'" >&2; exit 2; }
  for p in ${groups[$g]}; do wanted+=("$p"); done
done

missing=()
for p in "${wanted[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
# Node and npm as the machine has them, else Debian's.
command -v node >/dev/null || missing+=(nodejs)
command -v npm >/dev/null || missing+=(npm)

SUDO=""
[[ $(id -u) -eq 0 ]] || SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
if [[ ${#missing[@]} -gt 0 ]]; then
  echo "install-deps: installing ${missing[*]}"
  for p in "${missing[@]}"; do
    if [[ "$p" == *:i386 ]] && ! dpkg --print-foreign-architectures | grep -qx i386; then
      $SUDO dpkg --add-architecture i386
    fi
  done
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# cpp-httplib's single header, version 0.18.7 as Debian trixie's source package
# has it (with Debian's patches applied). Debian's binary package ships only the
# split header and a Linux library, which cannot serve the Windows builds, and
# this machine's release may have an older version. The source package comes
# through a private apt configuration whose source list is this machine's own
# Debian entries with the suite set to trixie: the system's sources and lists
# are never touched, and no archive is named here.
httplib_version=0.18.7
httplib_dir="$here/build-deps/cpp-httplib"
if [[ ! -f "$httplib_dir/httplib.h" ]]; then
  echo "install-deps: fetching cpp-httplib $httplib_version (trixie's source package)"
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  mkdir -p "$work/lists/partial" "$work/cache/archives/partial" "$work/parts" "$work/prefs" "$work/src"
  codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
  [[ -n "$codename" ]] || { echo "install-deps: no release codename in /etc/os-release" >&2; exit 1; }
  # The machine's entries for its own release's main suite, deb822 and one-line.
  python3 - "$codename" > "$work/sources.list" <<'PY'
import glob, re, sys
codename = sys.argv[1]
out = set()
def emit(uri, signed):
    opt = f"[signed-by={signed}] " if signed else ""
    out.add(f"deb-src {opt}{uri} trixie main")
for path in glob.glob("/etc/apt/sources.list.d/*.sources"):
    for stanza in re.split(r"\n\s*\n", open(path).read()):
        fields = {}
        for line in stanza.splitlines():
            if line.startswith("#") or ":" not in line or line[0].isspace():
                continue
            key, value = line.split(":", 1)
            fields[key.strip().lower()] = value.split()
        if fields.get("enabled", ["yes"])[0].lower() == "no" or "deb" not in fields.get("types", []):
            continue
        if codename in fields.get("suites", []):
            signed = " ".join(fields.get("signed-by", [])) or None
            for uri in fields.get("uris", []):
                emit(uri, signed)
for path in ["/etc/apt/sources.list"] + glob.glob("/etc/apt/sources.list.d/*.list"):
    try:
        lines = open(path).read().splitlines()
    except OSError:
        continue
    for line in lines:
        m = re.match(r"\s*deb\s+(\[([^\]]*)\]\s+)?(\S+)\s+(\S+)\s", line + " ")
        if m and m.group(4) == codename:
            signed = None
            for opt in (m.group(2) or "").split():
                if opt.startswith("signed-by="):
                    signed = opt.split("=", 1)[1]
            emit(m.group(3), signed)
print("\n".join(sorted(out)))
PY
  [[ -s "$work/sources.list" ]] || { echo "install-deps: no Debian $codename entry in the apt sources" >&2; exit 1; }
  apt_private=(-o "Dir::Etc::SourceList=$work/sources.list" -o "Dir::Etc::SourceParts=$work/parts"
               -o "Dir::Etc::PreferencesParts=$work/prefs" -o "Dir::State::Lists=$work/lists"
               -o "Dir::Cache=$work/cache" -o "Dir::Cache::pkgcache=" -o "Dir::Cache::srcpkgcache="
               -o "APT::Sandbox::User=root" -o "Debug::NoLocking=1")
  apt-get "${apt_private[@]}" -qq update
  (cd "$work/src" && apt-get "${apt_private[@]}" -qq source "cpp-httplib" >/dev/null)
  header=$(find "$work/src" -maxdepth 2 -name httplib.h -path "*cpp-httplib-$httplib_version*" | head -n 1)
  [[ -n "$header" ]] || { echo "install-deps: trixie's cpp-httplib is not $httplib_version" >&2; exit 1; }
  grep -q "CPPHTTPLIB_VERSION \"$httplib_version\"" "$header" ||
    { echo "install-deps: $header is not version $httplib_version" >&2; exit 1; }
  mkdir -p "$httplib_dir"
  cp "$header" "$httplib_dir/httplib.h.part"
  cp "$(dirname "$header")/LICENSE" "$httplib_dir/LICENSE" 2>/dev/null || true
  mv "$httplib_dir/httplib.h.part" "$httplib_dir/httplib.h"
fi
