#!/usr/bin/env bash
# The monitoring kit's Prometheus rules: valid (promtool check rules) and doing what their unit
# tests say, every alert firing and not (promtool test rules).
#   test_monitoring_rules.sh MONITORING_DIR
set -euo pipefail
dir=$1/prometheus
command -v promtool >/dev/null || { echo "FAIL: promtool is missing (scripts/setup installs prometheus)" >&2; exit 1; }
promtool check rules "$dir/guest-screen.rules.yml"
cd "$dir"
promtool test rules guest-screen.rules.test.yml
# Every alert of the rules has a unit test.
for alert in $(sed -n 's/^ *- alert: *//p' guest-screen.rules.yml); do
  grep -q "alertname: $alert\$" guest-screen.rules.test.yml || { echo "FAIL: alert $alert has no unit test" >&2; exit 1; }
done
