#!/usr/bin/env bash
# grm-build under a file-size limit smaller than its output: it must fail, keep the old output
# byte for byte, and leave no other file behind (a file named like a temporary included).
set -u
grm_build=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

printf 'old output\n' > "$dir/gramrules.grm"
printf 'not ours\n' > "$dir/gramrules.grm.tmp"
"$grm_build" --generate-rules 2000 -o "$dir/big.grm" || fail "the unlimited build failed"
size=$(stat -c %s "$dir/big.grm")
[ "$size" -gt 131072 ] || fail "the generated file is only $size bytes"
rm "$dir/big.grm"

# 64 blocks of 1024 bytes (bash counts ulimit -f in KiB).
( ulimit -f 64; exec "$grm_build" --generate-rules 2000 -o "$dir/gramrules.grm" ) 2> "$dir/err"
rc=$?
[ "$rc" -ne 0 ] || fail "exit status 0 after a failed write"
[ "$rc" -lt 128 ] || fail "killed by signal $((rc - 128))"
grep -q "cannot write" "$dir/err" || fail "no message: $(cat "$dir/err")"
[ "$(cat "$dir/gramrules.grm")" = "old output" ] || fail "the old output changed"
[ "$(cat "$dir/gramrules.grm.tmp")" = "not ours" ] || fail "another file was overwritten"
left=$(ls -A "$dir" | grep -v -x -e gramrules.grm -e gramrules.grm.tmp -e err)
[ -z "$left" ] || fail "left behind: $left"

# Without the limit the same build replaces the old output.
"$grm_build" --generate-rules 2000 -o "$dir/gramrules.grm" || fail "the second build failed"
[ "$(stat -c %s "$dir/gramrules.grm")" = "$size" ] || fail "the replaced file differs in size"
[ "$(cat "$dir/gramrules.grm.tmp")" = "not ours" ] || fail "another file was overwritten"
echo "ok"
