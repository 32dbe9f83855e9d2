#!/bin/bash
# Runs a command where the dynamic loader cannot load the print server's client library: in a
# mount namespace of its own (inside a user namespace, so that any user may), every file the
# loader knows as libcups.so.2 is covered by an empty one. Nothing outside the command sees it.
# Usage: withoutlibcups.sh COMMAND [ARGS...]
set -eu
mapfile -t files < <(ldconfig -p | awk '$1 == "libcups.so.2" { print $NF }')
[ ${#files[@]} -gt 0 ] || {
    echo "FAIL: the dynamic loader knows no libcups.so.2 to hide" >&2
    exit 1
}
# shellcheck disable=SC2016
exec unshare --user --map-root-user --mount bash -c '
    set -eu
    n=$1
    shift
    for file in "${@:1:n}"; do
        mount --bind /dev/null "$file"
    done
    shift "$n"
    exec "$@"' withoutlibcups "${#files[@]}" "${files[@]}" "$@"
