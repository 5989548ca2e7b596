#!/usr/bin/env bash
# The maintainer is named once, in ZUL_MAINTAINER of CMakeLists.txt: debian/control, the
# changelog's newest entry, the copyright file's contact and the upstream metadata name the same.
# Usage: maintainer_test.sh SOURCE_DIR
set -euo pipefail
cd "$1"
maintainer=$(sed -n 's/^set(ZUL_MAINTAINER "\(.*\)")$/\1/p' CMakeLists.txt)
[ -n "$maintainer" ] || { echo "no ZUL_MAINTAINER in CMakeLists.txt"; exit 1; }
status=0
same() {
  [ "$2" = "$maintainer" ] || { echo "$1 names \"$2\", ZUL_MAINTAINER \"$maintainer\""; status=1; }
}
same debian/control "$(sed -n 's/^Maintainer: //p' debian/control)"
same debian/changelog "$(sed -n '0,/^ -- /s/^ -- \(.*\)  .*$/\1/p' debian/changelog)"
same debian/copyright "$(sed -n 's/^Upstream-Contact: //p' debian/copyright)"
same debian/upstream/metadata "$(sed -n 's/^Contact: //p' debian/upstream/metadata)"
exit $status
