#!/usr/bin/env bash
# The Debian package: built from this build tree with CPack, unpacked into a temporary root, its
# contents and declared dependencies checked, and the installed program started from it until
# it draws its first frame, then stopped with SIGTERM (which must end it with status 0).
#   test_package.sh BUILD_DIR
set -euo pipefail
build=$1
work=$(mktemp -d)
program_pid=
cleanup() {
  if [ -n "$program_pid" ]; then kill -9 "$program_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log" >&2; fail "cpack failed"; }
deb=$(ls "$work"/out/guest-screen_*.deb 2>/dev/null | head -1)
[ -n "$deb" ] || fail "no package was written"
ddeb=$(ls "$work"/out/guest-screen-dbgsym_*.ddeb 2>/dev/null | head -1)
[ -n "$ddeb" ] || fail "no debug symbols package was written"
"$(dirname "$0")/../../packaging/finish-dbgsym" "$ddeb"

# Lint: Debian's own checks, errors and warnings fail (lintian as root says so; it still checks).
command -v lintian >/dev/null || fail "lintian is missing (scripts/setup installs it)"
lintian --fail-on error,warning "$deb" "$ddeb" >"$work/lintian.log" 2>&1 || { cat "$work/lintian.log" >&2; fail "lintian found errors or warnings"; }

# Contents.
dpkg-deb -x "$deb" "$work/root"
for file in usr/bin/guest-screen usr/share/applications/guest-screen.desktop usr/lib/systemd/user/guest-screen.service \
    usr/share/doc/guest-screen/guest-screen.conf.sample \
    usr/share/guest-screen/monitoring/prometheus/guest-screen.rules.yml \
    usr/share/guest-screen/monitoring/grafana/guest-screen-fleet.json; do
  [ -f "$work/root/$file" ] || fail "the package lacks /$file"
done
[ -x "$work/root/usr/bin/guest-screen" ] || fail "the program is not executable"
for file in usr/share/doc/guest-screen/copyright usr/share/doc/guest-screen/changelog.gz \
    usr/share/man/man1/guest-screen.1.gz usr/share/icons/hicolor/scalable/apps/guest-screen.svg; do
  [ -f "$work/root/$file" ] || fail "the package lacks /$file"
done
grep -q 'Apache-2.0' "$work/root/usr/share/doc/guest-screen/copyright" || fail "the copyright file lacks the fonts' licence"
grep -q '^Icon=guest-screen$' "$work/root/usr/share/applications/guest-screen.desktop" || fail "the desktop entry has no icon"
# Stripped, hardened (bound at start, fortified calls), its symbols in the dbgsym package.
sections=$(readelf -S -W "$work/root/usr/bin/guest-screen")
dynamic=$(readelf -d -W "$work/root/usr/bin/guest-screen")
symbols=$(readelf --dyn-syms -W "$work/root/usr/bin/guest-screen")
[[ "$sections" != *".debug_info"* ]] || fail "the program is not stripped"
[[ "$dynamic" == *"BIND_NOW"* || "$dynamic" == *"FLAGS_1"*"NOW"* ]] || fail "the program is not bound at start (bindnow)"
[[ "$symbols" =~ __[a-z]+_chk ]] || fail "the program has no fortified calls"
dpkg-deb -x "$ddeb" "$work/dbgsym"
build_id=$(dpkg-deb -f "$ddeb" Build-Ids)
[ -f "$work/dbgsym/usr/lib/debug/.build-id/${build_id:0:2}/${build_id:2}.debug" ] || fail "the dbgsym package lacks the program's symbols"

# Upgrade: the maintainer script restarts a screen under the user's systemd unit after an
# upgrade, never on a first install, and touches nothing of the users' settings and data.
dpkg-deb -e "$deb" "$work/control"
mkdir -p "$work/fakebin"
printf '#!/bin/sh\necho "$@" >>"%s/invoked"\n' "$work" >"$work/fakebin/deb-systemd-invoke"
chmod +x "$work/fakebin/deb-systemd-invoke"
PATH="$work/fakebin:$PATH" sh "$work/control/postinst" configure || fail "postinst failed on install"
[ ! -f "$work/invoked" ] || fail "postinst restarted the screen on a first install"
PATH="$work/fakebin:$PATH" sh "$work/control/postinst" configure 0.9.0 || fail "postinst failed on upgrade"
grep -qx -- '--user restart guest-screen.service' "$work/invoked" || fail "postinst did not restart the user unit on upgrade"
contents=$(dpkg-deb -c "$deb")
[[ "$contents" != *" ./home/"* && "$contents" != *" ./etc/"* ]] || fail "the package ships files where settings or data live"
grep -q '^Exec=/usr/bin/guest-screen' "$work/root/usr/share/applications/guest-screen.desktop" || fail "the desktop entry does not start the program"
grep -q "^Restart=always" "$work/root/usr/lib/systemd/user/guest-screen.service" || fail "the unit does not restart the program whenever it ends"
grep -q "^RestartPreventExitStatus=2 3$" "$work/root/usr/lib/systemd/user/guest-screen.service" || fail "the unit restarts a program that ended on a bad command line (2) or beside a running copy (3)"
grep -q "^Type=notify" "$work/root/usr/lib/systemd/user/guest-screen.service" || fail "the unit does not wait for the ready notice"
grep -q "^WatchdogSec=" "$work/root/usr/lib/systemd/user/guest-screen.service" || fail "the unit has no watchdog"

# Control fields: the name, and dependencies both found (shared libraries) and named (QML).
[ "$(dpkg-deb -f "$deb" Package)" = "guest-screen" ] || fail "package name"
depends=$(dpkg-deb -f "$deb" Depends)
for dependency in libqt6quick6 librabbitmq4 qml6-module-qtquick qml6-module-qt-labs-qmlmodels qt6-qpa-plugins; do
  [[ "$depends" == *"$dependency"* ]] || fail "Depends lacks $dependency: $depends"
done

# The installed program runs: its first frame is written as a picture, and SIGTERM ends it cleanly.
# The design previews, drawn by the installed program from the installed samples.
[ -f "$work/root/usr/share/guest-screen/previews/contexts/04-order.json" ] || fail "the package lacks the preview samples"
QT_QPA_PLATFORM=offscreen HOME="$work" \
  "$work/root/usr/bin/guest-screen" --render-previews="$work/previews" \
  --preview-samples="$work/root/usr/share/guest-screen/previews" >"$work/previews.log" 2>&1 \
  || { cat "$work/previews.log" >&2; fail "the installed program did not draw the previews"; }
[ -f "$work/previews/index.html" ] || fail "the previews have no contact sheet"
pictures=$(ls "$work"/previews/*.png | wc -l)
[ "$pictures" -eq 228 ] || fail "the previews hold $pictures pictures, not 228"
grep -q 'src="modern-dark-1920x1080-04-order.png"' "$work/previews/index.html" || fail "the contact sheet lacks the pictures"

mkdir -p "$work/data" "$work/shots"
: >"$work/empty.conf"
QT_QPA_PLATFORM=offscreen GUEST_SCREEN_DATA_DIR="$work/data" GUEST_SCREEN_LOG_STDERR=0 GUEST_SCREEN_KEYCHAIN=off \
  "$work/root/usr/bin/guest-screen" --config="$work/empty.conf" --screenshots="$work/shots" >"$work/program.log" 2>&1 &
program_pid=$!
for _ in $(seq 1 300); do
  [ -f "$work/shots/001-start.png" ] && break
  kill -0 "$program_pid" 2>/dev/null || { cat "$work/program.log" >&2; fail "the installed program ended early"; }
  sleep 0.1
done
[ -f "$work/shots/001-start.png" ] || { cat "$work/program.log" >&2; fail "the installed program drew no first frame in 30 s"; }
kill -TERM "$program_pid"
status=0
wait "$program_pid" || status=$?
program_pid=
[ "$status" -eq 0 ] || { cat "$work/program.log" >&2; fail "the program ended with status $status after SIGTERM"; }
echo "package $(basename "$deb"): contents, dependencies and the installed program are as they should be"
