#!/usr/bin/env bash
# The kit as an author uses it: installed by make install into a prefix of its
# own (with a blank in it), a module project outside the tree built with
# find_package(Varnex), and the module run by the installed varx-host, whose
# expectations check what it published. Then the samples written as the
# simulator's add-ons are (a plug-in and a vessel module), built unchanged from
# their sources into a tree of the author's, fly the flight scenario, which
# prints what it prints in the build's own tree. Then an author's project of
# C++14 as of C++17 (author/), its modules given their sources without the
# SOURCES keyword, runs its scenarios with ctest; and the calls of the kit's
# functions that must refuse to configure do (arguments/). With KIT_TARBALL the
# kit is the release's (make dist), unpacked into the prefix instead of made
# by make install (BUILD_DIR is then not used).
# Usage: package_test.sh CMAKE SOURCE_DIR BUILD_DIR VERSION [KIT_TARBALL]
set -eu
cmake=$1 root=$2 build=$3 version=$4 tarball=${5:-}
here=$root/tests/package
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
kit="$work/my kit"
quiet() { "$@" >"$work/output" 2>&1 || { cat "$work/output"; exit 1; }; }

if [[ -n $tarball ]]; then
  # The release's tarball, unpacked as the README gives it.
  mkdir -p "$kit"
  tar -xzf "$tarball" -C "$kit" --strip-components=1
else
  # make install as the README gives it; the build is the test's own, done.
  quiet env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL make -C "$root" -o build -o deps install BUILD="$build" PREFIX="$kit"
fi
[[ -x $kit/bin/varx-host ]] || { echo "make install put no varx-host into '$kit'"; exit 1; }
[[ $("$kit/bin/varx-host" --version) == "varx-host $version" ]] || { "$kit/bin/varx-host" --version; exit 1; }
# The kit's tree holds what the README's scripts load from it, and the project's
# vessel class with its class file.
for file in Modules/Varx2.dll Modules/Plugin/VarnexMFD.dll Modules/Plugin/VarnexLink.dll Modules/SampleVessel.dll \
            Config/Vessels/SampleVessel.cfg; do
  [[ -f $kit/orbiter/$file ]] || { echo "the kit has no orbiter/$file"; exit 1; }
done

"$cmake" -S "$here/module" -B "$work/module" -DCMAKE_PREFIX_PATH="$kit" -DCMAKE_BUILD_TYPE=Release >/dev/null
"$cmake" --build "$work/module" >/dev/null
[[ -f $work/module/FuelGauge.dll ]] || { echo "no FuelGauge.dll"; exit 1; }
cat >"$work/check.vxs" <<SCRIPT
vessel GL-01
focus GL-01
load $work/module/FuelGauge.dll
start
step 1
expect get Test FuelGauge Fuel double GL-01 => true 0.9 ~1e-9
expect version Test => true "Varx v2.1 - Apr  8 2018"
SCRIPT
cat >"$work/kit_class.vxs" <<SCRIPT
vessel GL-02 SampleVessel
expect state GL-02 => 1250 750 0,0,0 0,0,0 0
SCRIPT
(cd "$work" && "$kit/bin/varx-host" --tree "$work/tree" kit_class.vxs)
cd "$work"
"$kit/bin/varx-host" --tree "$work/tree" check.vxs
# And a failed expectation fails the author's CI with the line.
echo "expect get Test FuelGauge Fuel double GL-01 => true 0.5" >>"$work/check.vxs"
if "$kit/bin/varx-host" --tree "$work/tree" check.vxs 2>"$work/err"; then
  echo "a failed expectation passed"; exit 1
fi
grep -q "^check.vxs:8: expected true 0.5, got true 0.900000$" "$work/err" || { cat "$work/err"; exit 1; }

quiet "$cmake" -S "$here/samples" -B "$work/samples" -DCMAKE_PREFIX_PATH="$kit" -DCMAKE_BUILD_TYPE=Release \
  -DSAMPLES="$root/examples" -DTREE="$work/flight"
quiet "$cmake" --build "$work/samples"
for module in Modules/SampleVessel.dll Modules/Plugin/FlightSummary.dll; do
  [[ -f $work/flight/$module ]] || { echo "no $module in the tree"; exit 1; }
done
cp "$root/examples/flight.vxs" "$work/flight.vxs"
"$kit/bin/varx-host" --tree "$work/flight" flight.vxs >"$work/flight.out"
diff -u --label expected --label printed "$root/tests/scenarios/flight.out" "$work/flight.out"

# The author's project with its CTest scenarios, in either standard: the
# passing one passes, with its JUnit report where the README says; the wrong
# one fails ctest.
for standard in 14 17; do
  b="$work/author $standard"
  quiet "$cmake" -S "$here/author" -B "$b" -DCMAKE_PREFIX_PATH="$kit" -DSTANDARD=$standard
  quiet "$cmake" --build "$b"
  quiet ctest --test-dir "$b" --output-on-failure -R 'gauge_reads_the_probe|heavy_probe'
  python3 - "$b/gauge_reads_the_probe/gauge_reads_the_probe.xml" <<'PY'
import sys, xml.etree.ElementTree as ET
suite = ET.parse(sys.argv[1]).getroot()
assert suite.get("tests") == "1" and suite.get("failures") == "0", ET.tostring(suite)
PY
  if ctest --test-dir "$b" -R gauge_wrong_mass >"$work/output" 2>&1; then
    cat "$work/output"; echo "C++$standard: a failing scenario passed ctest"; exit 1
  fi
done

# Each call, and what the configure says of it ("" when it must configure).
calls=(
  'varnex_add_module(X x.cpp PLUGIN)|unknown argument PLUGIN'
  'varnex_add_module(X SOURCES x.cpp TREES t)|unknown argument TREES'
  'varnex_add_module(X x.cpp y.cpp)|unknown argument y.cpp: neither a keyword nor a source file'
  'varnex_add_module(X)|no sources'
  'varnex_add_module(X VESSEL TREE t)|no sources'
  'varnex_add_module(X x.cpp TREE)|TREE needs a folder'
  'varnex_add_module(X x.cpp TREE t TREE u)|TREE given twice'
  'varnex_add_module(X VESSEL SOURCES x.cpp TREE t)|'
  'varnex_add_scenario_test(t s.vxs MODULE X)|unknown argument MODULE'
  'varnex_add_scenario_test(t missing.vxs)|no script'
  'varnex_add_scenario_test(t s.vxs FILES ../s.vxs)|FILES ../s.vxs is no path inside'
  'varnex_add_scenario_test(t s.vxs FILES absent.cfg)|FILES absent.cfg: no such file or folder'
  'varnex_add_scenario_test(t s.vxs FILES s.vxs)|'
  'varnex_add_scenario_test(t s.vxs MODULES Y)|MODULES Y is not a target'
  $'add_library(L STATIC x.cpp)\nvarnex_add_scenario_test(t s.vxs MODULES L)|MODULES L was not made by varnex_add_module'
  $'varnex_add_scenario_test(t s.vxs MODULES X ARGS --exact)\nvarnex_add_module(X x.cpp)|'
)
for entry in "${calls[@]}"; do
  call=${entry%%|*} message=${entry#*|}
  if "$cmake" -S "$here/arguments" -B "$work/arguments" -DCMAKE_PREFIX_PATH="$kit" "-DCALL=$call" \
       >"$work/output" 2>&1; then
    [[ -z $message ]] && continue
    cat "$work/output"; echo "$call: configured"; exit 1
  fi
  if [[ -z $message ]] || ! tr -s '\n ' '  ' <"$work/output" | grep -qF "$message"; then
    cat "$work/output"; echo "$call: expected a configure error saying '$message'"; exit 1
  fi
done
echo "the installed kit builds and runs a module of an author's own, the samples unchanged," \
     "and an author's CTest scenarios in C++14 and C++17"
