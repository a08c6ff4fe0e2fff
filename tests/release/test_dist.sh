#!/usr/bin/env bash
# The release as shipped (make test-dist):
#  1. make dist's script, run twice from scratch in two build folders of
#     different names (BUILDS/one, BUILDS/second-run), gives the same bytes
#     in every archive and in SHA256SUMS, which holds for them;
#  2. each zip holds its edition's delivered libraries (cmake/dist.cmake),
#     whose version resources read back as project(VERSION), the guide, the
#     licence, the SDK header, the client binding and the samples; no file of
#     a zip or of the kit names the source or build folders;
#  3. each zip, unpacked into an empty folder laid out as the simulator's,
#     with the Windows suite's stand-in orbiter.exe of its edition beside it
#     (tests/monitor/mfd_session.cpp, built for Microsoft's ABI), runs under
#     Wine from there: the plug-in is loaded from Modules\Plugin, loads the
#     core from .\Modules\Varx2.dll, and the MFD opened, drawn, worked and
#     closed draws exactly tests/monitor/mfd_session.out;
#  4. the kit, unpacked from its tarball into a prefix, passes the installed
#     kit's test (tests/package/package_test.sh), and builds the zip's samples
#     with the zip's CMake project.
# Usage: test_dist.sh [--builds DIR] [--jobs N] [--editions "x86 x64"] [--cmake-flags "FLAGS"]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
builds=$root/build-test-dist jobs=$(nproc) editions="x86 x64" flags=""
while [[ $# -gt 0 ]]; do
  case $1 in
    --builds) builds=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    --editions) editions=$2; shift 2 ;;
    --cmake-flags) flags=$2; shift 2 ;;
    *) echo "test_dist.sh: unknown argument $1" >&2; exit 2 ;;
  esac
done
fail() { echo "test-dist: $*" >&2; exit 1; }
step() { echo "== $*"; }

rm -rf "$builds"
mkdir -p "$builds"
builds=$(cd "$builds" && pwd)
for run in one second-run; do
  step "make dist in $builds/$run"
  "$root/release/dist.sh" --builds "$builds/$run" --out "$builds/$run/dist" --jobs "$jobs" \
    --editions "$editions" --cmake-flags "$flags" >"$builds/$run.log" 2>&1 || { cat "$builds/$run.log"; fail "make dist failed"; }
done
one=$builds/one/dist second=$builds/second-run/dist
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$builds/one/linux/CMakeCache.txt")
[[ -n $version ]] || fail "no project version in the kit's build"

step "the same bytes twice"
(cd "$one" && ls) >"$builds/made.txt"
expected_files=$(for e in $editions; do echo "Varnex-$version-$e.zip"; done
                 echo "Varnex-$version-kit-linux.tar.gz"; echo SHA256SUMS)
diff -u <(echo "$expected_files" | LC_ALL=C sort) <(LC_ALL=C sort "$builds/made.txt") ||
  fail "make dist made other files than these"
for file in $(cat "$builds/made.txt"); do
  cmp -s "$one/$file" "$second/$file" && continue
  # Which entries differ, for the report.
  python3 - "$one/$file" "$second/$file" <<'PY' || true
import sys, tarfile, zipfile, hashlib
def members(path):
    if path.endswith(".zip"):
        with zipfile.ZipFile(path) as z:
            return {i.filename: (i.date_time, i.external_attr, hashlib.sha256(z.read(i)).hexdigest()) for i in z.infolist()}
    if path.endswith(".tar.gz"):
        with tarfile.open(path) as t:
            return {m.name: (m.mtime, m.mode, m.uid, hashlib.sha256(t.extractfile(m).read()).hexdigest() if m.isfile() else "")
                    for m in t.getmembers()}
    return {}
a, b = members(sys.argv[1]), members(sys.argv[2])
for name in sorted(set(a) | set(b)):
    if a.get(name) != b.get(name):
        print("  differs:", name)
PY
  fail "$file differs between the two runs"
done
(cd "$one" && sha256sum --quiet -c SHA256SUMS) || fail "SHA256SUMS does not hold"

# The Wine prefix of an edition, made once before its first run.
wine_prefix() {
  export WINEDEBUG=-all WINEPREFIX=$builds/wineprefix-$1
  [[ -d $WINEPREFIX ]] || wineboot --init >/dev/null 2>&1 || true
}

for edition in $editions; do
  zip=$one/Varnex-$version-$edition.zip
  sim=$builds/simulator-$edition
  step "$edition: the zip unpacked into an empty simulator folder ($sim)"
  rm -rf "$sim"
  mkdir -p "$sim"
  (cd "$sim" && unzip -q "$zip")
  places=$(cut -f3 "$builds/one/win-$edition/deliverables.txt")
  for file in $places Doc/Varnex/UserGuide.md Doc/Varnex/LICENSE.txt Orbitersdk/include/Varx2.h \
              Orbitersdk/include/varx_client.h Orbitersdk/samples/Varnex/CMakeLists.txt \
              Orbitersdk/samples/Varnex/README.md Orbitersdk/samples/Varnex/client/varx_client.cpp \
              Orbitersdk/samples/Varnex/client/library_seam.cpp; do
    [[ -f $sim/$file ]] || fail "$edition: no $file in the zip"
  done
  cmp -s "$sim/Doc/Varnex/LICENSE.txt" "$root/LICENSE" || fail "$edition: the zip's licence is not LICENSE"
  # The comparison of the two runs cannot see the source folder, which both share.
  if grep -rlaF "$root" "$sim"; then fail "$edition: these files name the folders of the build machine"; fi

  step "$edition: version resources"
  numbers=$(echo "$version.0.0.0" | cut -d. -f1-4)
  for place in $places; do
    name=$(basename "$place")
    python3 "$root/scripts/pe_version.py" "$sim/$place" FILEVERSION="$numbers" PRODUCTVERSION="$numbers" \
      FileVersion="$version" ProductVersion="$version" ProductName=Varnex OriginalFilename="$name" ||
      fail "$edition: the version resource of $place"
  done

  step "$edition: the MFD drawn by the stand-in orbiter.exe from that folder"
  host_build=$builds/one/win-$edition
  cmake --build "$host_build" -j "$jobs" --target mfd_session >"$host_build.host.log" 2>&1 ||
    { cat "$host_build.host.log"; fail "$edition: building the stand-in orbiter.exe"; }
  cp "$host_build/bin/mfd_session/orbiter.exe" "$sim/orbiter.exe"
  wine_prefix "$edition"
  # From the folder itself, as the simulator runs: the tree is ".", the log Orbiter.log.
  (cd "$sim" && wine orbiter.exe Orbiter.log . >"$builds/mfd-$edition.printed" 2>"$builds/mfd-$edition.err") ||
    { cat "$builds/mfd-$edition.printed" "$builds/mfd-$edition.err"; fail "$edition: orbiter.exe failed"; }
  tr -d '\r' <"$builds/mfd-$edition.printed" >"$builds/mfd-$edition.out"
  diff -u --label expected --label "drawn from the $edition zip" "$root/tests/monitor/mfd_session.out" \
    "$builds/mfd-$edition.out" || fail "$edition: the shipped MFD drew otherwise"
done

step "the kit from its tarball"
tarball=$one/Varnex-$version-kit-linux.tar.gz
bash "$root/tests/package/package_test.sh" cmake "$root" - "$version" "$tarball" || fail "the kit's test"
kit=$builds/kit
rm -rf "$kit"
mkdir -p "$kit"
tar -xzf "$tarball" -C "$kit" --strip-components=1
if grep -rlaF "$root" "$kit"; then fail "the kit's files name the folders of the build machine"; fi
for edition in $editions; do
  step "$edition: the zip's samples built with its CMake project against the kit"
  cmake -S "$builds/simulator-$edition/Orbitersdk/samples/Varnex" -B "$builds/samples-$edition" \
    -DCMAKE_PREFIX_PATH="$kit" -DCMAKE_CXX_FLAGS="-Wall -Wextra -Werror" >"$builds/samples-$edition.log" 2>&1 &&
    cmake --build "$builds/samples-$edition" -j "$jobs" >>"$builds/samples-$edition.log" 2>&1 ||
    { cat "$builds/samples-$edition.log"; fail "$edition: the samples do not build"; }
  for module in VarxPublisher VarxReader FlightSummary SampleVessel; do
    [[ -f $builds/samples-$edition/$module.dll ]] || fail "$edition: the samples' project made no $module.dll"
  done
done
echo "test-dist: both runs gave the same bytes; each zip's MFD draws as tested, from its own folder;" \
     "the kit from its tarball builds and runs modules"
