#!/usr/bin/env bash
# The documentation check passes on the tree as it is and on a small documentation tree, and
# fails on each planted fault of that tree: a link or anchor that leads nowhere, and a manual page
# and manual that list different items.
set -u
check=$1
tree=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

"$check" "$tree" >/dev/null || { echo "the tree itself fails the documentation check"; exit 1; }

# A front door, one manual chapter with two marked lists, and a manual page that agrees.
base() {
  rm -rf "$scratch/t" && mkdir -p "$scratch/t/docs/manual"
  cat >"$scratch/t/README.md" <<'EOF'
# Title

See [the manual](docs/manual/a.md#the-calculator-altx), [files](docs/manual/a.md#files-1),
[the top](#title), ![a picture](docs/page.png) and [a site](https://example.com/x).

    [not a link](nowhere.md) in an indented code block

```
[not a link](nowhere.md) in a fenced code block
```
EOF
  touch "$scratch/t/docs/page.png"
  cat >"$scratch/t/docs/manual/a.md" <<'EOF'
# Chapter

## The calculator (Alt+X)

## Files

## Files

<!-- man: ENVIRONMENT -->
| Variable | Meaning |
|---|---|
| `ZULTMP` | the temporary folder |
| `LANG`, `LC_ALL` | the character set |

<!-- man: DEVICES -->
- **`path`** a device or a file, see [above](#files)
- **`pdf:path`** and **`png:path`** drawn pages
- **No key**: the parallel port
EOF
  cat >"$scratch/t/docs/zulprint.1" <<'EOF'
.TH ZULPRINT 1
.SH ENVIRONMENT
.TP
.B ZULTMP
The temporary folder.
.TP
.BR LANG ", " LC_ALL
The character set.
.SH DEVICES
.TP
.I path
A device or a file.
.TP
.BI pdf: path
.TQ
.BI png: path
Drawn pages.
EOF
}

failures=0
expect() {  # WANTED(pass|fail) WHAT
  local outcome=pass
  "$check" "$scratch/t" >"$scratch/out" 2>&1 || outcome=fail
  if [ "$outcome" != "$1" ]; then
    echo "$2: the check should $1 but did not:"
    cat "$scratch/out"
    failures=$((failures + 1))
  fi
}

base
expect pass "the small tree"

plant() {  # FILE SED-SCRIPT WHAT
  base
  sed -i "$2" "$scratch/t/$1"
  expect fail "$3"
}
plant README.md 's#docs/page.png#docs/missing.png#' "a link to a missing file"
plant README.md 's/#the-calculator-altx/#the-calculator/' "an anchor to no heading"
plant README.md 's/#files-1/#files-2/' "an anchor past the repeated headings"
plant README.md 's/#title/#nothing/' "an anchor into the file itself"
plant README.md 's#(docs/manual/a.md\#the#(/docs/manual/a.md\#the#' "an absolute link"
plant docs/manual/a.md 's/(#files)/(#fils)/' "an anchor in an item of a marked list"
plant docs/zulprint.1 's/^.B ZULTMP$/.B ZULTEMP/' "a variable the manual page names otherwise"
plant docs/manual/a.md 's/, `LC_ALL`//' "a variable the manual lacks"
plant docs/zulprint.1 's/^.BI png: path$/.BI png: file/' "a printer form that differs"
plant docs/manual/a.md 's/^- \*\*No key\*\*/- **`lpt`**/' "a printer form only the manual lists"
plant docs/manual/a.md 's/man: DEVICES/man: PRINTERS/' "a list marked for a section the page lacks"
plant docs/manual/a.md '/^<!-- man: ENVIRONMENT -->$/d' "a section of the page that no list is marked for"
plant docs/manual/a.md 's/^| Variable | Meaning |$/Some words first./' "a mark before a paragraph"
exit $((failures > 0))
