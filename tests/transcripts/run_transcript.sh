#!/usr/bin/env bash
# Runs one transcript through the driver and compares what it prints with the expected lines.
# NAME.args, when present, holds the driver's own arguments (one line).
set -euo pipefail
driver=$1
input=$2
base=${input%.in.jsonl}
args=()
if [[ -f $base.args ]]; then read -r -a args < "$base.args"; fi
diff -u "$base.out.jsonl" <("$driver" "${args[@]}" < "$input")
