#!/bin/sh
# The first two commands of the README: `./go run` builds the editor and starts it,
# `./go test` builds it and runs every test. Further arguments go to make
# (`./go test JOBS=2`).
#
# The build's front door is the Makefile, but a bare Debian has no make: this script
# only brings make with the other packages the build needs (scripts/install-deps, with
# sudo when not root) and then hands over to `make run` or `make test`.
set -e
cd "$(dirname "$0")"
case "${1:-}" in
  run | test) ;;
  *)
    echo "usage: ./go run | ./go test [make's VARIABLE=value ...]" >&2
    exit 2
    ;;
esac
command -v make >/dev/null 2>&1 || scripts/install-deps
exec make "$@"
