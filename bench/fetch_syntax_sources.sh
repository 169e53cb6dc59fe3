#!/usr/bin/env bash
# Real source files for the languages that a Debian desktop does not ship
# sources of, for syntax_bench: Go and Rust from Debian's source packages,
# Java, Kotlin and TypeScript JSX from npm packages unpacked into DEST.
#
#   bench/fetch_syntax_sources.sh /tmp/vemi-syntax-sources
#   VEMI_SYNTAX_SOURCES=/tmp/vemi-syntax-sources build/bench/bench/syntax_bench
set -euo pipefail

dest=${1:?usage: fetch_syntax_sources.sh DEST}
mkdir -p "$dest"
if [[ $(id -u) -eq 0 ]]; then
  apt-get install -y --no-install-recommends librust-regex-syntax-dev golang-github-spf13-pflag-dev
fi
cd "$dest"
for package in react-native@0.86.3 react-native-paper@5.15.4; do
  name=${package%@*}
  [[ -d "$name" ]] && continue
  tarball=$(npm pack --silent "$package")
  mkdir -p "$name"
  tar xzf "$tarball" -C "$name"
  rm -f "$tarball"
done
