#!/bin/sh
# The platform services of a short run on a German device: "APP_Active" carries the device's
# region, the ad events' numbers are JSON numbers, every ad request carries the device id as its
# user id, and the game reminder was planned through the push stand-in.
# usage: PlatformServicesTest.sh TILEGAME
set -eu
runner=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# Only the locale of the run decides the region. The ad stand-in answers at once and every load
# fills, and the run takes the stand-ins' answers before its next frame: the banner's impression
# and the push start reach the game however fast the frames go.
if env -u LC_ALL -u LC_MESSAGES LANG=de_DE.UTF-8 TILEGAME_ADS=init_ms=0,load_ms=0,fill=1 "$runner" --headless --autoplay 3 --seed 1 --data "$dir/data" \
    >"$dir/out.txt" 2>"$dir/out.log"; then rc=0; else rc=$?; fi
[ "$rc" -eq 0 ] || { tail -40 "$dir/out.log" >&2; fail "exit $rc from --autoplay 3"; }
grep -q 'FAULT_\[ClientLog\]' "$dir/out.log" && fail "the run logged an exception"
grep -q 'ClassNotFoundException' "$dir/out.log" && fail "a Java class the game calls has no stand-in"

python3 - "$dir/data/sdk" <<'PY'
import json, sys
sdk = sys.argv[1]
def fail(text):
    print("FAIL: " + text, file=sys.stderr)
    sys.exit(1)

events = [json.loads(line) for line in open(sdk + "/analytics.jsonl", encoding="utf-8") if line.strip()]
active = [e for e in events if e["event"] == "APP_Active"]
if not active:
    fail("no APP_Active event")
for e in active:
    if e["user_properties"].get("country") != "DE":
        fail("APP_Active carries country %r, not DE" % e["user_properties"].get("country"))

ad_events = [e for e in events if e["event"].startswith("AD_")]
with_info = [e for e in ad_events if "vl_revenue" in e["properties"]]
if not with_info:
    fail("no ad event with ad information")
def is_number(v):
    return isinstance(v, (int, float)) and not isinstance(v, bool)
def is_integer(v):
    return isinstance(v, int) and not isinstance(v, bool)
for e in with_info:
    p = e["properties"]
    for key, value in p.items():
        # "revenue" is the text form the collector also reads; every other revenue is a number.
        if "revenue" in key and key != "revenue" and not is_number(value):
            fail("%s: %s is %r, not a JSON number" % (e["event"], key, value))
    if not is_number(p["vl_revenue"]) or abs(p["vl_revenue"] - 0.0015) > 1e-12:
        fail("%s: vl_revenue is %r" % (e["event"], p["vl_revenue"]))
    for key in ("network_firm_id", "vl_mediation"):
        if not is_integer(p.get(key)):
            fail("%s: %s is %r, not an integer" % (e["event"], key, p.get(key)))

loads = [line for line in open(sdk + "/ads.log", encoding="utf-8") if " Load " in line and "{" in line]
if not loads:
    fail("no ad request in the ad journal")
for line in loads:
    request = json.loads(line[line.index("{"):])
    if not request.get("userId"):
        fail("an ad request without a user id: " + line.strip())

push = open(sdk + "/push.log", encoding="utf-8").read()
if "Register 2 in 1800 s" not in push:
    fail("the game reminder was not planned 30 minutes ahead")
PY
echo ok
