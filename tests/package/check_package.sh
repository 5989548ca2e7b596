#!/usr/bin/env bash
# Checks the Debian packages of zulprint that dpkg-buildpackage made: lintian finds no error and
# no warning on the .dsc, the .changes and the .deb, pedantic tags included; the programs and
# modules use the system's C++ runtime, are bound at start and use the checked string functions;
# every file lies under /usr; it depends on the C and C++ runtimes, cairo, libcups and the fonts;
# the installed documentation is the users' (the manual uncompressed, with every link leading
# somewhere; not the developers' guides); the installed programs answer --version; the demo
# session runs from the documentation folder into a folder of its own, to a file and into a PDF
# through the drawing module, without writing under /usr; and the set-up walk-through of the
# manual, followed as a plain user, prints the demo listing.
# Usage: check_package.sh PACKAGE.deb   (the .dsc and .changes beside it)
set -euo pipefail
deb=$1
here=$(cd "$(dirname "$0")" && pwd)
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT

fail() { echo "package check: $*" >&2; exit 1; }

version=$(dpkg-deb -f "$deb" Version)
folder=$(dirname "$deb")
dsc="$folder/zulprint_$version.dsc"
changes=$(ls "$folder"/zulprint_"${version}"_*.changes)
[ -f "$dsc" ] || fail "no source package $dsc"

command -v lintian >/dev/null || fail "lintian is not installed (./scripts/install-deps test)"
report=$(lintian -EvIL +pedantic "$dsc" "$changes" "$deb" 2>&1) || true
findings=$(grep -E '^[EW]: ' <<<"$report" || true)
[ -z "$findings" ] || fail "lintian: $findings"

outside=$(dpkg-deb -c "$deb" | awk '{print $6}' | grep -v -e '^\./$' -e '^\./usr/' || true)
[ -z "$outside" ] || fail "files outside /usr: $outside"
depends=$(dpkg-deb -f "$deb" Depends)
for library in libc6 libstdc++6 libcairo2 libcups2; do
  [[ "$depends" == *"$library "* ]] || fail "Depends lacks $library: $depends"
done
[[ "$depends" == *fonts-dejavu-core* ]] || fail "Depends lacks fonts-dejavu-core: $depends"

dpkg-deb -x "$deb" "$root"
doc=usr/share/doc/zulprint
for file in usr/bin/zulprint usr/bin/zulprint-view usr/libexec/zulprint/zulprint-render.so \
  usr/libexec/zulprint/zulprint-ipp.so usr/share/man/man1/zulprint.1.gz \
  usr/share/man/man1/zulprint-view.1.gz $doc/README.md $doc/docs/manual/README.md \
  $doc/docs/manual/setting-up.md $doc/docs/demo-page1.png $doc/copyright $doc/changelog.gz \
  $doc/examples/demo/zulprint.tmp; do
  [ -e "$root/$file" ] || fail "missing $file"
done
for file in $doc/docs/developing.md $doc/docs/architecture.md $doc/docs/speed.md; do
  [ ! -e "$root/$file" ] || fail "$file is for developers, not users"
done
# The installed documentation is whole: every link of the README and the manual leads somewhere.
links=$("$(dirname "$0")/../../scripts/check-docs" "$root/usr/share/doc/zulprint") ||
  fail "the installed documentation: $links"

for binary in usr/bin/zulprint usr/bin/zulprint-view usr/libexec/zulprint/zulprint-render.so \
  usr/libexec/zulprint/zulprint-ipp.so; do
  [[ "$(readelf -d "$root/$binary")" == *"NEEDED"*"[libstdc++.so.6]"* ]] ||
    fail "$binary does not use the system's C++ runtime"
done
for program in zulprint zulprint-view; do
  binary="$root/usr/bin/$program"
  [[ "$(readelf -d "$binary")" == *BIND_NOW* ]] || fail "$program is not bound at start (BIND_NOW)"
  # Fortified calls go to glibc's checked twins, __memcpy_chk and the like (not __stack_chk_fail).
  symbols=$(readelf --dyn-syms -W "$binary")
  grep -Eq '__[a-z]+_chk(@|$)' <<<"$symbols" || fail "$program uses no fortified function"
  version=$("$binary" --version)
  [ "$version" = "$program $(dpkg-deb -f "$deb" Version)" ] || fail "$program --version: $version"
done

# The demo as the manual tells it: a copy of the documentation's session in a folder of one's
# own, printed there; nothing below /usr changes.
before=$(cd "$root/usr" && find . -printf '%p %s %T@\n' | sort)
session="$root/home/demo"
mkdir -p "$session"
cp -r "$root/usr/share/doc/zulprint/examples/demo/." "$session/"
log=$(cd "$session" && PATH="$root/usr/bin:$PATH" ZULTMP="$PWD/" ZULTERM="$PWD/" TERM=dumb \
  zulprint 2>&1 </dev/null)
[ -s "$session/listing.prn" ] || fail "the demo printed nothing; log: $log"
[[ "$log" == "zulprint: lpt1: -> $session/listing.prn: 3 pages, "*" lines sent" ]] ||
  fail "unexpected log: $log"
(cd "$session" && "$root/usr/bin/zulprint-view" listing.prn --profile Printer.cfg -o listing.pdf) ||
  fail "zulprint-view could not draw the demo"
[ -s "$session/listing.pdf" ] || fail "zulprint-view drew no PDF"
qpdf --check "$session/listing.pdf" >/dev/null || fail "qpdf finds faults in zulprint-view's PDF"
# zulprint itself draws through the module it finds beside it, in libexec.
sed -i 's/^lpt1=.*/lpt1=pdf:drawn.pdf/' "$session/ZULPRINT.INI"
log=$(cd "$session" && PATH="$root/usr/bin:$PATH" ZULTMP="$PWD/" ZULTERM="$PWD/" TERM=dumb \
  zulprint 2>&1 </dev/null)
[[ "$(head -c 5 "$session/drawn.pdf" 2>/dev/null)" == "%PDF-" ]] ||
  fail "zulprint drew no PDF; log: $log"
qpdf --check "$session/drawn.pdf" >/dev/null || fail "qpdf finds faults in zulprint's PDF"
after=$(cd "$root/usr" && find . -printf '%p %s %T@\n' | sort)
[ "$before" = "$after" ] || fail "the demo wrote under /usr: $(diff <(echo "$before") <(echo "$after"))"
"$here/setting_up_test.sh" "$root" || fail "the set-up walk-through did not print the demo"
echo "package check passed: $(basename "$deb"), Depends: $depends"
