#!/bin/bash
# Installs the built library into a scratch prefix and builds its callers
# against it the documented ways: through the CMake package and through
# pkg-config (with the C++ driver for the C++ caller). The maths headers and
# ours go together in either order, warning-free, and each log is its own:
# the maths one from <math.h>/<cmath>, ours as vorn_log and, by opt-in, as
# log(). A program defining names the library exports changes nothing inside
# the library but through the hook it replaces (close_fs).
#   installed_consumers.sh BUILD_DIR SOURCE_DIR CXX CC FLAGS TOOLCHAIN_FILE|- [EMULATOR...]
# FLAGS: what a caller of this build must add (the sanitizers of a sanitized build).
set -euo pipefail
build=$1 src=$2 cxx=$3 cc=$4 flags=$5 toolchain=$6
shift 6
emulator=("$@")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
libdir=$(find "$prefix" -name 'libvorncfg.so.1' -printf '%h\n' | head -n1)

toolchain_args=()
[[ $toolchain == - ]] || toolchain_args=(-DCMAKE_TOOLCHAIN_FILE="$toolchain")
cmake -S "$src/tests/abi/consumer" -B "$work/cmake" -DCMAKE_BUILD_TYPE=Release \
  "${toolchain_args[@]}" -Dvorncfg_DIR="$libdir/cmake/vorncfg" \
  -DCMAKE_BUILD_RPATH="$libdir" -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" >"$work/configure.log" 2>&1 || { cat "$work/configure.log"; exit 1; }
cmake --build "$work/cmake" >"$work/build.log" 2>&1 || { cat "$work/build.log"; exit 1; }

export PKG_CONFIG_PATH=$libdir/pkgconfig
mkdir -p "$work/pc"
pc() { pkg-config --define-variable=prefix="$prefix" "$@" vorncfg; }
warn=(-Wall -Wextra -pedantic -Werror)
# The application's own -lm, where a user would put it; the driver adds its
# own after the libraries as well.
"$cxx" -O2 -std=c++17 "${warn[@]}" $flags "$src/tests/abi/consumer/maths_cxx.cpp" -o "$work/pc/maths_cxx17_theirs" -lm \
  $(pc --cflags --libs) -Wl,-rpath,"$libdir"
"$cc" -O2 -std=c99 "${warn[@]}" $flags -DVORN_OURS_FIRST "$src/tests/abi/consumer/maths_c.c" -o "$work/pc/maths_c_ours" \
  $(pc --cflags --libs) -lm -Wl,-rpath,"$libdir"
"$cc" -O2 -std=c99 $flags "$src/tests/abi/consumer/header_log.c" -o "$work/pc/header_log" \
  $(pc --cflags --libs) -Wl,-rpath,"$libdir"
"$cc" -O2 -std=c99 $flags -rdynamic "$src/tests/abi/consumer/interpose.c" -o "$work/pc/interpose" \
  $(pc --cflags --libs) -Wl,-rpath,"$libdir"

status=0
expect() { # name expected-stdout expected-stderr command...
    local name=$1 out=$2 err=$3
    shift 3
    local got_out got_err rc=0
    got_out=$("$@" 2>"$work/err") || rc=$?
    got_err=$(cat "$work/err")
    if [[ $got_out != "$out" || $got_err != "$err" || $rc != 0 ]]; then
        echo "$name: expected [$out] [$err] exit 0, got [$got_out] [$got_err] exit $rc"
        status=1
    fi
}
writer="error: main():: reached the writer"
run() { expect "$1" "$2" "$3" "${emulator[@]}" "$work/$1"; }
for order in theirs ours; do
    run cmake/maths_c_$order "log(e) = 1.000000" "$writer"
    for std in 11 17; do
        run cmake/maths_cxx${std}_$order "std::log(2) = 0.693147" "$writer"
    done
done
run pc/maths_cxx17_theirs "std::log(2) = 0.693147" "$writer"
run pc/maths_c_ours "log(e) = 1.000000" "$writer"
for how in cmake pc; do
    run $how/header_log "" "error: main():: header log 2"
    run $how/interpose \
        "chkItemEnable -1, str_to_mask 2 0x3, safe_fclose 0; look-alikes called 0 times, close_fs 1" \
        "error: chkItemEnable():: precedessor number[x] is not digit!!"
done
exit $status
