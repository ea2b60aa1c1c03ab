#!/usr/bin/env bash
# The scripts that `make run` runs around the program, over stand-ins on PATH and in the program
# folder: start-lexiscope keeps the sound libraries' and the browser's known noise out of the
# terminal, lets every other line through and ends with the program's status; install-deps asks
# dpkg once for the whole list and installs only what is missing.
set -u
source_dir=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# A program that says what a start without sound, as root, says on stderr, then ends with
# STUB_STATUS.
mkdir -p "$dir/bin" "$dir/stubs"
cat > "$dir/bin/lexiscope" <<'STUB'
#!/usr/bin/env bash
echo "Sandboxing disabled by user." >&2
echo "ALSA lib pcm.c:2666:(snd_pcm_open_noupdate) Unknown PCM default" >&2
echo "error: No such file or directory" >&2
echo "error: in page.cpp: a complaint of ours" >&2
echo "qt.qpa.xcb: a warning worth seeing" >&2
exit "${STUB_STATUS:-0}"
STUB
chmod +x "$dir/bin/lexiscope"
noise='^(Sandboxing disabled|ALSA lib|error: No such file)'
# A runtime folder of this test's own: no instance of the user's runs there.
mkdir -m 700 "$dir/run"
export XDG_RUNTIME_DIR="$dir/run"
for status in 0 3; do
  out=$(STUB_STATUS=$status DISPLAY=:0 "$source_dir/scripts/start-lexiscope" "$dir/bin" 2>&1)
  rc=$?
  [ "$rc" = "$status" ] || fail "start-lexiscope ended with $rc for a program that ended with $status"
  if grep -Eq "$noise" <<<"$out"; then fail "noise reached the terminal: $out"; fi
  grep -q '^qt.qpa.xcb: a warning worth seeing$' <<<"$out" || fail "a warning was kept out: $out"
  grep -q '^error: in page.cpp: a complaint of ours$' <<<"$out" || fail "a complaint was kept out: $out"
  grep -q '^Starting ' <<<"$out" || fail "no instance runs, yet the start did not say it starts: $out"
done
out=$(LEXISCOPE_VERBOSE=1 DISPLAY=:0 "$source_dir/scripts/start-lexiscope" "$dir/bin" 2>&1)
[ "$(grep -Ec "$noise" <<<"$out")" = 3 ] || fail "LEXISCOPE_VERBOSE=1 did not show everything: $out"

# dpkg-query answers for every name it is given, but for those in MISSING; each call is logged.
cat > "$dir/stubs/dpkg-query" <<'STUB'
#!/usr/bin/env bash
echo "$*" >> "$STUB_LOG/dpkg-query.calls"
status=0
for name in "${@:3}"; do
  if [[ " $MISSING " == *" $name "* ]]; then
    echo "dpkg-query: no packages found matching $name" >&2
    status=1
  else
    echo "$name install ok installed"
  fi
done
exit $status
STUB
printf '#!/bin/sh\necho v20.1.0\n' > "$dir/stubs/node"
printf '#!/bin/sh\nexit 0\n' > "$dir/stubs/npm"
printf '#!/bin/sh\necho "$*" >> "$STUB_LOG/apt-get.calls"\n' > "$dir/stubs/apt-get"
printf '#!/bin/sh\nexec "$@"\n' > "$dir/stubs/sudo"
chmod +x "$dir/stubs/"*
deps() {
  rm -f "$dir"/*.calls
  MISSING=$1 STUB_LOG=$dir PATH="$dir/stubs:$PATH" "$source_dir/scripts/install-deps"
}
out=$(deps "") || fail "install-deps failed with everything present: $out"
[ -z "$out" ] || fail "install-deps said something with everything present: $out"
[ "$(wc -l < "$dir/dpkg-query.calls")" = 1 ] || fail "dpkg-query asked $(wc -l < "$dir/dpkg-query.calls") times"
[ ! -e "$dir/apt-get.calls" ] || fail "apt-get ran with everything present"
out=$(deps "xdotool openbox") || fail "install-deps failed: $out"
grep -q '^Installing: xdotool openbox$' <<<"$out" || fail "install-deps said: $out"
[ "$(wc -l < "$dir/dpkg-query.calls")" = 1 ] || fail "dpkg-query asked more than once"
install=$(grep ' install ' "$dir/apt-get.calls")
[[ "$install" == *" --no-install-recommends xdotool openbox" ]] || fail "apt-get was asked: $install"
echo "ok"
