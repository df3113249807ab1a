#!/usr/bin/env bash
# The namespace harness end to end: from the application namespace a request to
# the camera's real address reaches the simulator, and the routing table has no
# route beyond the veth pair (read from the table; nothing is sent outside).
# Usage: harness-smoke.sh NETNS_RUN CAMERA_SIM SELF_DESCRIPTION
set -u
netns_run=$1 sim=$2 description=$3
log=$(mktemp "${TMPDIR:-/tmp}/harness-smoke.XXXXXX")
trap 'rm -f "$log"' EXIT

app_checks='
set -u
fail() { echo "FAIL: $*"; exit 1; }
reply=$(curl -s --max-time 5 http://10.5.5.9:8080/gp/gpControl/status) || fail "no reply from 10.5.5.9:8080"
case "$reply" in *"\"status\":{"*) ;; *) fail "unexpected reply: $reply" ;; esac
routes=$(ip route show table all; ip -6 route show table all)
echo "$routes" | grep -q "^default" && fail "a default route exists"
echo "$routes" | grep -v -e " dev lo" -e " dev vapp" | grep -q . && fail "a route leaves the veth pair: $routes"
echo "$routes" | grep -q " via " && fail "a gateway route exists"
ip route get 10.5.5.9 | grep -q " dev vapp" || fail "the camera is not reached over the veth pair"
ip route get 192.0.2.1 >/dev/null 2>&1 && fail "an outside address has a route"
links=$(ip -o link show | awk -F": " "{print \$2}" | sed "s/@.*//" | sort | tr "\n" " ")
[ "$links" = "lo vapp " ] || fail "unexpected interfaces: $links"
echo "harness ok"
'
"$netns_run" --camera "$sim --self-description $description --address 10.5.5.9 --log $log" -- bash -c "$app_checks"
status=$?
if [ "$status" -eq 77 ]; then
  echo "SKIP: no private network namespace can be made here"
  exit 77
fi
[ "$status" -eq 0 ] || exit "$status"
grep -q '"peer":"10.5.5.100:[0-9]*".*"target":"/gp/gpControl/status"' "$log" \
  || { echo "FAIL: the simulator did not log the request from the application namespace"; cat "$log"; exit 1; }

# A camera that ends at once: status 4 and one clean line that says what to do.
errors=$("$netns_run" --camera "echo broken; exit 1" -- true 2>&1 >/dev/null)
status=$?
[ "$status" -eq 4 ] || { echo "FAIL: a camera that ended early gave status $status"; exit 1; }
message=$(echo "$errors" | grep '^netns-run:')
case "$message" in
  "netns-run: the camera command ended before it was ready; its output is above: check the --camera command and its files") ;;
  *) echo "FAIL: unexpected message for a camera that ended early: $errors"; exit 1 ;;
esac
echo "$errors" | grep -qx broken || { echo "FAIL: the camera's own output was not shown: $errors"; exit 1; }
echo "PASS"
