#!/usr/bin/env bash
# The kit as an author uses it: installed into a prefix of its own, a module
# project outside the tree built with find_package(Varnex), and the module run
# by the installed varx-host, whose expectations check what it published. Then
# the samples written as the simulator's add-ons are (a plug-in and a vessel
# module), built unchanged from their sources into a tree of the author's, fly
# the flight scenario, which prints what it prints in the build's own tree.
# Usage: package_test.sh CMAKE BUILD_DIR MODULE_PROJECT SAMPLES_PROJECT EXAMPLES FLIGHT_OUT
set -eu
cmake=$1 build=$2 project=$3 samples=$4 examples=$5 flight_out=$6
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$cmake" --install "$build" --prefix "$work/kit" >/dev/null
"$cmake" -S "$project" -B "$work/module" -DCMAKE_PREFIX_PATH="$work/kit" -DCMAKE_BUILD_TYPE=Release >/dev/null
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
cd "$work"
"$work/kit/bin/varx-host" --tree "$work/tree" check.vxs
# And a failed expectation fails the author's CI with the line.
echo "expect get Test FuelGauge Fuel double GL-01 => true 0.5" >>"$work/check.vxs"
if "$work/kit/bin/varx-host" --tree "$work/tree" check.vxs 2>"$work/err"; then
  echo "a failed expectation passed"; exit 1
fi
grep -q "^check.vxs:8: expected true 0.5, got true 0.900000$" "$work/err" || { cat "$work/err"; exit 1; }

quiet() { "$@" >"$work/output" 2>&1 || { cat "$work/output"; exit 1; }; }
quiet "$cmake" -S "$samples" -B "$work/samples" -DCMAKE_PREFIX_PATH="$work/kit" -DCMAKE_BUILD_TYPE=Release \
  -DSAMPLES="$examples" -DTREE="$work/flight"
quiet "$cmake" --build "$work/samples"
for module in Modules/SampleVessel.dll Modules/Plugin/FlightSummary.dll; do
  [[ -f $work/flight/$module ]] || { echo "no $module in the tree"; exit 1; }
done
cp "$examples/flight.vxs" "$work/flight.vxs"
"$work/kit/bin/varx-host" --tree "$work/flight" flight.vxs >"$work/flight.out"
diff -u --label expected --label printed "$flight_out" "$work/flight.out"
echo "the installed kit builds and runs a module of an author's own, and the samples unchanged"
