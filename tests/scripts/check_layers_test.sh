#!/usr/bin/env bash
# The layer check passes on the tree as it is and fails on each planted include that goes the
# wrong way.
set -u
check=$1
tree=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

"$check" "$tree" >/dev/null || { echo "the tree itself fails the layer check"; exit 1; }

failures=0
plant() {  # FILE INCLUDED
  rm -rf "$scratch/src" && mkdir -p "$scratch/src/$(dirname "$1")"
  printf '#include "%s"\n' "$2" >"$scratch/src/$1"
  if "$check" "$scratch" >/dev/null; then
    echo "not caught: src/$1 including $2"
    failures=$((failures + 1))
  fi
}
plant printer/port.cc run/session.h
plant printer/port.cc render/page_canvas.h
plant printer/port.cc screen/window_stack.h
plant render/canvas.cc run/print_run.h
plant render/canvas.cc popups/key_wait.h
plant locale/date.cc printer/printer_port.h
plant popups/tool.cc render/page_canvas.h
plant platform/files.h settings/profile_reader.h
plant stray/thing.cc util/digits.h
exit $((failures > 0))
