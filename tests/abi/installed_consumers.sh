#!/bin/bash
# Installs the built library into a scratch prefix and builds two callers
# against it the documented ways: through the CMake package and through
# pkg-config (with the C++ driver for the C++ caller). In each, std::log must
# give the maths result and log() through our header must reach our writer.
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
# The application's own -lm, where a user would put it; the driver adds its
# own after the libraries as well.
"$cxx" -O2 $flags "$src/tests/abi/consumer/std_log.cpp" -o "$work/pc/std_log" -lm \
  $(pkg-config --define-variable=prefix="$prefix" --cflags --libs vorncfg) -Wl,-rpath,"$libdir"
"$cc" -O2 -std=c99 $flags "$src/tests/abi/consumer/header_log.c" -o "$work/pc/header_log" \
  $(pkg-config --define-variable=prefix="$prefix" --cflags --libs vorncfg) -Wl,-rpath,"$libdir"

status=0
expect() { # name expected-stdout expected-stderr command...
    local name=$1 out=$2 err=$3
    shift 3
    local got_out got_err
    got_out=$("$@" 2>"$work/err") || true
    got_err=$(cat "$work/err")
    if [[ $got_out != "$out" || $got_err != "$err" ]]; then
        echo "$name: expected [$out] [$err], got [$got_out] [$got_err]"
        status=1
    fi
}
for how in cmake pc; do
    expect "$how std_log" "std::log(2) = 0.693147" "error: main():: reached the writer" \
        "${emulator[@]}" "$work/$how/std_log"
    expect "$how header_log" "" "error: main():: header log 2" "${emulator[@]}" "$work/$how/header_log"
done
exit $status
