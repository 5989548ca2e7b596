#!/usr/bin/env bash
# Follows the set-up walk-through of docs/manual/setting-up.md word for word, as a plain user,
# for its two users: every block marked "test: as the user" runs in a login shell of the user
# (bash -l, as after su - USER) in a home folder of its own, must succeed, and prints what the
# block marked "test: output" after it shows (anna's, with /home/anna for the home folder). At the end
# the user's listing holds exactly the demo's expected bytes.
# Usage: setting_up_test.sh [ROOT [PAGE EXPECTED]]
#   ROOT: where the package is unpacked (/ when installed); PAGE and EXPECTED: the page and the
#   demo's expected listing, when not those of the tree the script is in.
# Run as root, it runs itself again as the user nobody, from a copy nobody can reach.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "${1:-/}" && pwd)
page=${2:-$here/../../docs/manual/setting-up.md}
expected=${3:-$here/demo-listing.prn}

fail() { echo "setting-up test: $*" >&2; exit 1; }

if [ "$(id -u)" -eq 0 ]; then
  copy=$(mktemp -d)
  trap 'rm -rf "$copy"' EXIT
  cp "$0" "$page" "$expected" "$copy/"
  chmod -R a+rX "$copy"
  # nobody must reach the unpacked package too.
  [ "$root" = / ] || chmod a+rx "$root"
  setpriv --reuid=65534 --regid=65534 --clear-groups --reset-env \
    bash "$copy/$(basename "$0")" "$root" "$copy/$(basename "$page")" \
    "$copy/$(basename "$expected")"
  exit
fi

# The page's blocks, in order: "user" blocks to run and "output" blocks to compare, each as
# KIND<TAB>BASE64 of its text.
blocks=$(awk '
  /^<!-- test: as the user -->$/ { kind = "user"; next }
  /^<!-- test: output -->$/ { kind = "output"; next }
  kind != "" && /^```/ && !inside { inside = 1; text = ""; next }
  inside && /^```$/ { print kind "\t" text; inside = 0; kind = ""; next }
  inside { gsub(/\\/, "\\\\"); text = text $0 "\\n"; next }
' "$page")
[ -n "$blocks" ] || fail "no marked blocks in $page"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for user in anna pau; do
  home="$work/$user"
  mkdir -p "$home"
  if [ "$root" != / ]; then
    # Stands in for the installed package: its programs first on the login's PATH.
    printf 'PATH="%s/usr/bin:$PATH"\n' "$root" > "$home/.profile"
  fi
  last=""
  step=0
  while IFS=$'\t' read -r kind text; do
    text=$(printf '%b' "$text")
    if [ "$kind" = user ]; then
      step=$((step + 1))
      [ "$root" = / ] || text=${text//\/usr\/share\/doc\/zulprint/$root\/usr\/share\/doc\/zulprint}
      last=$(cd "$home" && env -i HOME="$home" USER="$user" LOGNAME="$user" TERM=dumb \
        PATH=/usr/local/bin:/usr/bin:/bin bash -l -e -c "$text" 2>&1 </dev/null) ||
        fail "$user, step $step failed:"$'\n'"$text"$'\n'"$last"
    else
      shown=${last//$home//home/anna}  # the page shows anna's
      [ "$shown" = "$text" ] ||
        fail "$user, step $step printed"$'\n'"$shown"$'\n'"where the page shows"$'\n'"$text"
    fi
  done <<<"$blocks"
  cmp -s "$home/suite/term/listing.prn" "$expected" ||
    fail "$user's listing differs from $expected"
done
echo "setting-up test passed: $step steps for anna and pau"
