#!/usr/bin/env bash
# Checks a Debian package of zulprint: lintian finds no error, no warning and no hardening gap;
# the programs are bound at start and use the checked string functions; every file lies under
# /usr; it depends on the C runtime, cairo, libcups and the fonts (the programs carry their own
# C++ runtime); the installed documentation has every link leading somewhere; the installed
# programs answer --version, and the demo session runs from the documentation folder into a folder
# of its own, to a file and into a PDF through the drawing module, without writing under /usr.
# Usage: check_package.sh PACKAGE.deb
set -euo pipefail
deb=$1
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT

fail() { echo "package check: $*" >&2; exit 1; }

# Informational tags may stay, except the hardening ones.
command -v lintian >/dev/null || fail "lintian is not installed (./scripts/install-deps test)"
report=$(lintian --display-info "$deb" 2>/dev/null) || true
findings=$(grep -E '^[EW]: |hardening' <<<"$report" || true)
[ -z "$findings" ] || fail "lintian: $findings"

outside=$(dpkg-deb -c "$deb" | awk '{print $6}' | grep -v -e '^\./$' -e '^\./usr/' || true)
[ -z "$outside" ] || fail "files outside /usr: $outside"
depends=$(dpkg-deb -f "$deb" Depends)
for library in libc6 libcairo2 libcups2; do
  [[ "$depends" == *"$library "* ]] || fail "Depends lacks $library: $depends"
done
[[ "$depends" == *fonts-dejavu-core* ]] || fail "Depends lacks fonts-dejavu-core: $depends"

dpkg-deb -x "$deb" "$root"
for file in usr/bin/zulprint usr/bin/zulprint-view usr/libexec/zulprint/zulprint-render.so \
  usr/libexec/zulprint/zulprint-ipp.so \
  usr/share/man/man1/zulprint.1.gz \
  usr/share/man/man1/zulprint-view.1.gz usr/share/doc/zulprint/README.md \
  usr/share/doc/zulprint/docs/manual/README.md usr/share/doc/zulprint/copyright \
  usr/share/doc/zulprint/changelog.gz usr/share/doc/zulprint/examples/demo/zulprint.tmp; do
  [ -e "$root/$file" ] || fail "missing $file"
done
# The installed documentation is whole: every link of the README and the manual leads somewhere.
links=$("$(dirname "$0")/../../scripts/check-docs" "$root/usr/share/doc/zulprint") ||
  fail "the installed documentation: $links"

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
echo "package check passed: $(basename "$deb"), Depends: $depends"
