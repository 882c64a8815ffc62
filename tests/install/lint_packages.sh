#!/bin/bash
# Makes this build's Debian packages in a scratch directory and checks them
# as the archive would: lintian reports no error and no warning (overrides
# live in packaging/, each with its reason), and the library's symbols file,
# written from the ABI lists, is exactly what the library exports.
#   lint_packages.sh BUILD_DIR
set -euo pipefail
build=$1
work=$(mktemp -d "$build/lint.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "lint_packages: $*" >&2; exit 1; }

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/debs" >"$work/log" 2>&1 ||
  { cat "$work/log"; fail "cpack failed"; }
shopt -s nullglob
debs=("$work"/debs/*.deb)
((${#debs[@]})) || fail "cpack made no package"

# lintian, as root, says so on standard error: that line alone is dropped.
status=0
out=$(lintian --no-cfg --fail-on error,warning "${debs[@]}" 2>&1) || status=$?
out=$(grep -v '^running with root privileges is not recommended!$' <<<"$out" || true)
[[ -z $out && $status == 0 ]] || { echo "$out"; fail "lintian: exit $status"; }

for deb in "${debs[@]}"; do
  [[ $(dpkg-deb -f "$deb" Package) == libvorncfg[0-9]* ]] || continue
  dpkg-deb -x "$deb" "$work/lib"
  dpkg-deb --ctrl-tarfile "$deb" | tar -x -C "$work" ./symbols
  (cd "$work" && dpkg-gensymbols -p"$(dpkg-deb -f "$deb" Package)" -v"$(dpkg-deb -f "$deb" Version)" \
    -a"$(dpkg-deb -f "$deb" Architecture)" \
    -e"$(find lib -type f -name 'libvorncfg.so.*')" -Isymbols -O"$work/symbols.built" -c4) ||
    fail "the symbols file is not what the library exports"
done
echo "lint_packages: ${#debs[@]} packages clean: ${debs[*]##*/}"
