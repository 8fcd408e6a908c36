#!/usr/bin/env bash
# Runs one transcript through the driver: the "> " lines are its input, and what it prints must
# be the "< " lines, in order. "#" starts a comment line; a first line "args: ..." holds the
# driver's own arguments. Any other line, an empty file or one without an expected line fails.
set -euo pipefail
driver=$1
transcript=$2

refuse() {
  echo "$transcript: $*" >&2
  exit 1
}

[[ -f $transcript && -r $transcript ]] || refuse "cannot read the file"
args=()
inputs=()
expected=()
number=0
while IFS= read -r line || [[ -n $line ]]; do
  number=$((number + 1))
  case $line in
    "> "*) inputs+=("${line:2}") ;;
    "< "*) expected+=("${line:2}") ;;
    "#" | "# "*) ;;
    "args: "*)
      ((number == 1)) || refuse "line $number: the driver's arguments belong on the first line"
      read -r -a args <<<"${line:6}"
      ;;
    *) refuse "line $number is none of \"> input\", \"< output\", \"# comment\", a first \"args: ...\"" ;;
  esac
done <"$transcript"
((number > 0)) || refuse "the file is empty"
((${#expected[@]} > 0)) || refuse "the file has no expected \"< \" line"

feed() { if ((${#inputs[@]})); then printf '%s\n' "${inputs[@]}"; fi; }
diff -u --label expected --label printed <(printf '%s\n' "${expected[@]}") <(feed | "$driver" "${args[@]}")
