#!/usr/bin/env bash
# The file catalog's walk against `rg --files` as whole processes, on the
# same tree, in turn, several times: each listing is checked to hold the same
# file set as ripgrep's (links to files aside, which the catalog lists and
# ripgrep does not follow), and the medians and their ratio are printed.
#
#   bench/make_search_tree.sh /tmp/vemi-search-tree
#   bench/catalog_vs_rg.sh /tmp/vemi-search-tree [RUNS] [search_bench]
set -euo pipefail

tree=$(cd "${1:?usage: catalog_vs_rg.sh TREE [RUNS] [SEARCH_BENCH]}" && pwd)
runs=${2:-11}
bench=$(realpath "${3:-build/bench/bench/search_bench}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

now() { date +%s%N; }

# One warm-up of each, also the check.
(cd "$tree" && VEMI_CATALOG_LIST=. "$bench" >"$work/ours")
(cd "$tree" && rg --files --no-config >"$work/theirs")
sort -o "$work/ours" "$work/ours"
sort -o "$work/theirs" "$work/theirs"
extra=$(comm -23 "$work/ours" "$work/theirs" | while read -r path; do
  [[ -L "$tree/$path" ]] || echo "$path"
done | wc -l)
missing=$(comm -13 "$work/ours" "$work/theirs" | wc -l)
if [[ $extra -ne 0 || $missing -ne 0 ]]; then
  echo "file sets differ: $extra listed only by the catalog, $missing only by rg" >&2
  exit 1
fi
echo "files: $(wc -l <"$work/theirs")"

ours=()
theirs=()
for ((i = 0; i < runs; i++)); do
  start=$(now)
  (cd "$tree" && VEMI_CATALOG_LIST=. "$bench" >/dev/null)
  ours+=($(($(now) - start)))
  start=$(now)
  (cd "$tree" && rg --files --no-config >/dev/null)
  theirs+=($(($(now) - start)))
done

median() { printf '%s\n' "$@" | sort -n | sed -n "$((($# + 1) / 2))p"; }
our_median=$(median "${ours[@]}")
their_median=$(median "${theirs[@]}")
min() { printf '%s\n' "$@" | sort -n | head -1; }
max() { printf '%s\n' "$@" | sort -n | tail -1; }
echo "catalog: median $((our_median / 1000000)) ms (min $(($(min "${ours[@]}") / 1000000)), max $(($(max "${ours[@]}") / 1000000)))"
echo "rg --files: median $((their_median / 1000000)) ms (min $(($(min "${theirs[@]}") / 1000000)), max $(($(max "${theirs[@]}") / 1000000)))"
awk -v a="$our_median" -v b="$their_median" 'BEGIN { printf "ratio (catalog / rg): %.2f\n", a / b }'
