#!/usr/bin/env bash
# Prepares the real-dictionary benchmark: installs Debian's dictd databases and tools when they
# are missing, converts each database into the dictionary builder's source, builds our file
# sets with oxdic-build, and writes StarDict and dictd forms of the same articles, so that all
# three serve the same titles and texts. Everything lands in OUT (in the build folder); none of
# it is ever committed: these public dictionaries serve measuring only.
#   prepare.sh BIN_DIR OUT
set -euo pipefail

bin=$(realpath "$1")
out=$2
here=$(dirname "$(realpath "$0")")
dictd_data=/usr/share/dictd

packages=(dictd dict dictfmt dict-freedict-deu-eng dict-de-en dict-freedict-eng-deu
          dict-freedict-lit-eng dict-freedict-eng-lit)
missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
if [[ ${#missing[@]} -gt 0 ]]; then
  echo "Installing: ${missing[*]}"
  sudo=()
  [[ $(id -u) -eq 0 ]] || sudo=(sudo)
  "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=900 update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=900 install -y -qq \
    --no-install-recommends "${missing[@]}"
fi

mkdir -p "$out"/{source,ours,stardict/all,stardict/de,stardict/lt,dictd}
out=$(realpath "$out")
[[ -s "$out/key.hex" ]] || od -An -tx1 -N16 /dev/urandom | tr -d ' \n' > "$out/key.hex"
key=$(cat "$out/key.hex")

# name  dictd-database  language-id  profile-folder  reverse-in-that-profile
sets=(
  "deu-eng freedict-deu-eng 1031 de no"
  "de-en german-english 1031 de no"
  "eng-deu freedict-eng-deu 1033 de yes"
  "lit-eng freedict-lit-eng 1063 lt no"
  "eng-lit freedict-eng-lit 1033 lt yes"
)

# dictd form of a StarDict base, named name, in the dictd folder.
to_dictd() {
  local base=$1 name=$2
  python3 "$here/convert.py" dictfmt "$base" |
    dictfmt -p --utf8 --allchars -s "$name" "$out/dictd/$name" >/dev/null 2>&1
}

for line in "${sets[@]}"; do
  read -r name db lcid profile reverse <<<"$line"
  if [[ -s "$out/ours/$name.oxidx" && "$out/ours/$name.oxidx" -nt "$dictd_data/$db.index" &&
        "$out/ours/$name.oxidx" -nt "$bin/oxdic-build" ]]; then
    continue
  fi
  echo "== $name"
  python3 "$here/convert.py" source "$dictd_data/$db.index" "$dictd_data/$db.dict.dz" "$lcid" \
    "$name" > "$out/source/$name.txt"
  "$bin/oxdic-build" "$out/source/$name.txt" "$out/ours/$name" --key-hex "$key" \
    --stardict "$out/stardict/all"
  if [[ $reverse == yes ]]; then
    python3 "$here/convert.py" reverse-stardict "$out/source/$name.txt" \
      "$out/stardict/all/$name" "$out/stardict/all/$name-rev"
    peer=$name-rev
  else
    peer=$name
  fi
  to_dictd "$out/stardict/all/$peer" "$peer"
  for ext in ifo idx dict; do
    ln -sf "$out/stardict/all/$peer.$ext" "$out/stardict/$profile/$peer.$ext"
  done
done

# One dictd configuration per profile, naming the same articles that the profile serves.
for profile in de lt; do
  conf=$out/dictd-$profile.conf
  : > "$conf"
  for f in "$out"/stardict/"$profile"/*.ifo; do
    peer=$(basename "$f" .ifo)
    printf 'database %s { data "%s/dictd/%s.dict" index "%s/dictd/%s.index" }\n' \
      "$peer" "$out" "$peer" "$out" "$peer" >> "$conf"
  done
done
echo "real-dictionary data ready in $out"
