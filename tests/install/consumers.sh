#!/bin/bash
# Builds the examples against an installed tree the ways a caller does
# (the CMake package, pkg-config) and runs them on a simulated unit with the
# installed simulator (board-run, its interposer), no source tree.
#   consumers.sh MODE BUILD_DIR SOURCE_DIR CC FLAGS TOOLCHAIN_FILE|-
#   MODE relocated: cmake --install into a prefix, then move the prefix
#   MODE packages:  cpack's Debian packages unpacked into a scratch root
# FLAGS: what a caller of this build must add (the sanitizers of a sanitized build).
set -euo pipefail
mode=$1 build=$2 src=$3 cc=$4 flags=$5 toolchain=$6

# Under the build tree: the simulated unit sees it at the same path.
work=$(mktemp -d "$build/consumers.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "$mode: $*" >&2; exit 1; }
quiet() { # runs a command, shows its output only when it fails
  "$@" >"$work/log" 2>&1 || { cat "$work/log"; fail "failed: $*"; }
}

case $mode in
  relocated)
    quiet cmake --install "$build" --prefix "$work/stage"
    mv "$work/stage" "$work/moved"
    prefix=$work/moved ;;
  packages)
    quiet cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/debs"
    shopt -s nullglob
    debs=("$work"/debs/*.deb)
    # The API reference's package where the build has doxygen.
    expected=5
    grep -Eq '^set\(CPACK_COMPONENTS_ALL "(.*;)?doc(;.*)?"\)$' "$build/CPackConfig.cmake" || expected=4
    ((${#debs[@]} == expected)) || fail "expected $expected packages, got: ${debs[*]##*/}"
    version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
    # The library directory is the multiarch one, as Debian's loader searches it.
    multiarch="usr/lib/$("$cc" -print-multiarch)"
    for deb in "${debs[@]}"; do
      name=$(dpkg-deb -f "$deb" Package)
      files=$(dpkg-deb -c "$deb" | awk '{print $6}')
      case $name in
        libvorncfg1) want="^\./$multiarch/libvorncfg\.so\.1(\.|\$)" ;;
        libvorncfg-dev)
          want='^\./usr/include/vorncfg/vorncfg\.h$'
          [[ $(dpkg-deb -f "$deb" Depends) == "libvorncfg1 (= $version)" ]] ||
            fail "libvorncfg-dev depends on '$(dpkg-deb -f "$deb" Depends)'"
          grep -Eq "^\./$multiarch/pkgconfig/vorncfg\.pc$" <<<"$files" || fail "libvorncfg-dev lacks $multiarch/pkgconfig"
          grep -Eq '^\./usr/share/man/man3/vorncfg_store\.3\.gz$' <<<"$files" || fail "libvorncfg-dev lacks the section-3 pages" ;;
        vorncfg) want='^\./usr/bin/vorncfg$' ;;
        libvorncfg-doc) want='^\./usr/share/doc/libvorncfg-doc/html/index\.html$' ;;
        vorncfg-sim)
          want="^\./$multiarch/vorncfg-sim/libvornboard\.so\$"
          for f in usr/bin/board-run usr/share/man/man1/board-run.1.gz usr/share/vorncfg-sim/profiles/default.profile; do
            grep -qx "\./$f" <<<"$files" || fail "vorncfg-sim lacks $f"
          done
          [[ $(dpkg-deb -f "$deb" Depends) == "bubblewrap, iproute2, "* ]] ||
            fail "vorncfg-sim depends on '$(dpkg-deb -f "$deb" Depends)'" ;;
        *) fail "unexpected package $name" ;;
      esac
      grep -Eq "$want" <<<"$files" || fail "$name lacks $want"
      [[ $name == vorncfg-sim ]] || ! grep -q 'board-run\|vorncfg-sim' <<<"$files" || fail "$name carries the simulator's files"
      # No file in two packages: each component installs its own.
      [[ $name == libvorncfg1 ]] && grep -q 'include/\|pkgconfig\|bin/' <<<"$files" && fail "libvorncfg1 carries development or tool files"
      dpkg-deb -x "$deb" "$work/root"
    done
    prefix=$work/root/usr ;;
  *) fail "unknown mode" ;;
esac
libdir=$(dirname "$(find "$prefix" -name 'libvorncfg.so.1' | head -n1)")

toolchain_args=()
[[ $toolchain == - ]] || toolchain_args=(-DCMAKE_TOOLCHAIN_FILE="$toolchain")
# Found through CMAKE_PREFIX_PATH alone, as a caller names an install.
quiet cmake -S "$src/examples" -B "$work/cmake" -DCMAKE_BUILD_TYPE=Release "${toolchain_args[@]}" \
  -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_BUILD_RPATH="$libdir" \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags"
quiet cmake --build "$work/cmake"

# pkg-config with nothing but the file's own place.
mkdir -p "$work/pc"
export PKG_CONFIG_LIBDIR=$libdir/pkgconfig PKG_CONFIG_PATH=
read -ra pc_flags <<<"$(pkg-config --cflags --libs vorncfg)"
quiet "$cc" -std=c99 -Wall -Wextra -Werror $flags "$src/examples/form_save.c" -o "$work/pc/form_save" \
  "${pc_flags[@]}" -Wl,-rpath,"$libdir"
[[ $(pkg-config --variable=includedir vorncfg) -ef $prefix/include ]] || fail "pkg-config names $(pkg-config --variable=includedir vorncfg)"
if [[ $mode == packages ]]; then
  # Through a sysroot, as a cross build reaches the unpacked root.
  include=$(PKG_CONFIG_SYSROOT_DIR=$work/root pkg-config --cflags-only-I vorncfg)
  include=${include#-I}
  [[ ${include% } -ef $prefix/include ]] || fail "through the sysroot pkg-config names $include"
fi

# A sanitized consumer loads the board interposer ahead of the sanitizer
# runtime. The simulator is the installed one, with its own interposer: it
# takes no build tree unless given one. The system-log receiver it compiles
# where it has none of this machine's (beside a MIPS program) is cached here.
export ASAN_OPTIONS=verify_asan_link_order=0 XDG_CACHE_HOME=$work/cache
run() { "$prefix/bin/board-run" -- "$@"; }
expect() { # program pattern [args]: the program succeeds and prints a line matching pattern
  local program=$1 pattern=$2 out
  shift 2
  out=$(run "$program" "$@" 2>&1) || { echo "$out"; fail "${program##*/} failed"; }
  grep -Eq "$pattern" <<<"$out" || { echo "$out"; fail "${program##*/}: no line matching '$pattern'"; }
}
# The interposer is the installed one, though the program lies under a build
# tree of this project.
printf '%s\n' '#include <stdio.h>' '#include <stdlib.h>' \
  'int main(void) { const char *p = getenv("LD_PRELOAD"); puts(p ? p : "none"); return 0; }' >"$work/preload.c"
quiet "$cc" $flags "$work/preload.c" -o "$work/pc/preload"
preloaded=$(run "$work/pc/preload" 2>&1) || fail "board-run failed: $preloaded"
[[ $preloaded -ef $libdir/vorncfg-sim/libvornboard.so ]] || fail "board-run preloads $preloaded"
expect "$work/cmake/identity" '^serial ports: +16$'
expect "$work/cmake/form_save" '^COM3: 115200 baud, destination 192\.0\.2\.50:4001, link mode 1$' 3
expect "$work/pc/form_save" '^COM1: 115200 baud, destination 192\.0\.2\.50:4001, link mode 1$'
expect "$work/cmake/spanning_tree" '^port 1: [a-z]+, [a-z]+, path cost [0-9]+$'
expect "$work/cmake/erps_ring" '^ring 100: west 1, east 2, owner, RPL east, guard 500 ms, WTR 300000 ms, MEL 7, enabled$'
expect "$work/cmake/unit_summary" '^\+COM16 +[0-9]+ items$'
expect "$work/cmake/param_list" '^133 parameters \(library 1\.1\.0\)$'
expect "$work/cmake/param_list" '^parity +file +\[1\.\.16\]  NONE\|ODD\|EVEN\|MARK\|SPACE  = NONE  Parity$' parity
echo "$mode: the examples built through CMake and pkg-config and ran"
