#!/bin/sh
# The compiler launcher: `compiler_cache.sh CCACHE COMPILER ARGS...` runs
# every unit through ccache except precompiled headers. A precompiled header
# that ccache hands over from another checkout of the same sources was made
# from that checkout's headers, and the units that load it then define the
# guarded headers a second time; so they are always built here.
cache=$1
shift
for arg in "$@"; do
  if [ "$arg" = "c++-header" ] || [ "$arg" = "c-header" ]; then exec "$@"; fi
done
exec "$cache" "$@"
