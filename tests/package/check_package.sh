#!/usr/bin/env bash
# Checks a Debian package of zulprint: every file under /usr, dependencies on the C and C++
# runtime, cairo and the fonts, the installed documentation with every link leading somewhere, the
# installed program answering --version and printing the installed demo session, and
# zulprint-view answering --help. Usage: check_package.sh PACKAGE.deb
set -euo pipefail
deb=$1
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT

fail() { echo "package check: $*" >&2; exit 1; }

outside=$(dpkg-deb -c "$deb" | awk '{print $6}' | grep -v -e '^\./$' -e '^\./usr/' || true)
[ -z "$outside" ] || fail "files outside /usr: $outside"
depends=$(dpkg-deb -f "$deb" Depends)
for library in libc6 libstdc++6 libcairo2; do
  [[ "$depends" == *"$library "* ]] || fail "Depends lacks $library: $depends"
done
[[ "$depends" == *fonts-dejavu-core* ]] || fail "Depends lacks fonts-dejavu-core: $depends"

dpkg-deb -x "$deb" "$root"
for file in usr/bin/zulprint usr/bin/zulprint-view usr/share/man/man1/zulprint.1 usr/share/doc/zulprint/README.md \
  usr/share/doc/zulprint/docs/manual/README.md usr/share/doc/zulprint/examples/demo/zulprint.tmp; do
  [ -e "$root/$file" ] || fail "missing $file"
done
# The installed documentation is whole: every link of the README and the manual leads somewhere.
links=$("$(dirname "$0")/../../scripts/check-docs" "$root/usr/share/doc/zulprint") ||
  fail "the installed documentation: $links"

version=$("$root/usr/bin/zulprint" --version)
[ "$version" = "zulprint $(dpkg-deb -f "$deb" Version)" ] || fail "--version says: $version"

"$root/usr/bin/zulprint-view" --help | grep -q '^usage: zulprint-view ' ||
  fail "zulprint-view --help prints no usage"

session="$root/session"
mkdir -p "$session"
cp -r "$root/usr/share/doc/zulprint/examples/demo/." "$session/"
log=$(cd "$session" && ZULTMP="$session/" ZULTERM="$session/" ZULEXE="$session/" TERM=dumb \
  "$root/usr/bin/zulprint" 2>&1 </dev/null)
[ -s "$session/listing.prn" ] || fail "the demo printed nothing; log: $log"
[[ "$log" == "zulprint: lpt1: -> $session/listing.prn: 3 pages, "*" lines sent" ]] ||
  fail "unexpected log: $log"
echo "package check passed: $(basename "$deb"), Depends: $depends"
