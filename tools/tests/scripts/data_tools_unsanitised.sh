#!/usr/bin/env bash
# The copies of the data-making programs that a sanitized build runs over the lexicon must
# carry no sanitizer: neither its run-time library nor a call into one.
set -u
fail() { echo "FAIL: $*"; exit 1; }
[ $# -gt 0 ] || fail "no program named"
for program in "$@"; do
  needed=$(readelf -d "$program") || fail "$program cannot be read"
  grep -q NEEDED <<< "$needed" || fail "$program lists no libraries"
  if grep -E 'lib(a|ub|t|l)san' <<< "$needed"; then fail "$program links a sanitizer"; fi
  symbols=$(nm -D --undefined-only "$program") || fail "$program has no symbol table"
  calls=$(grep -E '__(asan|ubsan|tsan|lsan)_' <<< "$symbols")
  [ -z "$calls" ] || fail "$program calls a sanitizer: $(head -3 <<< "$calls")"
done
echo "no sanitizer in $*"
