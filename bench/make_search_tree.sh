#!/usr/bin/env bash
# Builds the large tree that search_bench and catalog_vs_rg.sh measure on:
# hard links of system folders (/usr/include, /usr/share, /usr/lib; about
# 130,000 files on a Debian desktop), a `.git` folder and a `.gitignore` that
# really leaves files out. Hard links make it quick and take no room; the
# files are only read.
#
#   bench/make_search_tree.sh /tmp/vemi-search-tree
#   VEMI_SEARCH_TREE=/tmp/vemi-search-tree build/bench/bench/search_bench
set -euo pipefail

dest=${1:?usage: make_search_tree.sh DEST}
if [[ -e "$dest" ]]; then
  echo "make_search_tree.sh: $dest exists; remove it first" >&2
  exit 1
fi
mkdir -p "$dest"
for folder in /usr/include /usr/share /usr/lib; do
  # Links where the file system allows them, copies where it does not;
  # unreadable files are skipped.
  cp -al "$folder" "$dest/" 2>/dev/null || cp -a "$folder" "$dest/" 2>/dev/null || true
done
# Ignored: compiled Python, translations and one kind of header, so that the
# ignore rules are exercised and leave thousands of files out.
printf '%s\n' '__pycache__/' '*.pyc' 'locale/' '*.def' >"$dest/.gitignore"
git -C "$dest" init -q .
echo "$(find "$dest" -path "$dest/.git" -prune -o -type f -print | wc -l) files in $dest"
