#!/bin/bash
# Installs the built library into a scratch prefix and builds its callers
# against it the documented ways: through the CMake package and through
# pkg-config (with the C++ driver for the C++ caller). The maths headers and
# ours go together in either order, warning-free, and each log is its own:
# the maths one from <math.h>/<cmath> and the maths library, whatever the
# link order, ours as vorn_log and, by opt-in, as log(); older callers of the
# name `log` (dlsym, a link against log@VORNCFG_1) still reach ours. A
# program defining names the library exports changes nothing inside the
# library but through the hook it replaces (close_fs).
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
read -ra pc_flags <<<"$(pc --cflags --libs)"
warn=(-Wall -Wextra -pedantic -Werror)
# The maths library where a user would name it, before or after ours, with
# and without --as-needed (the C++ driver adds its own -lm after the
# libraries as well): the program's log is the maths one every way.
for asneeded in "" -Wl,--as-needed; do
    for order in mfirst mlast; do
        before=() after=()
        if [[ $order == mfirst ]]; then before=(-lm); else after=(-lm); fi
        name=${order}${asneeded:+_asneeded}
        "$cc" -O2 -std=c99 "${warn[@]}" $flags "$src/tests/abi/consumer/maths_c.c" -o "$work/pc/maths_c_$name" \
          $asneeded "${before[@]}" "${pc_flags[@]}" "${after[@]}" -Wl,-rpath,"$libdir"
        "$cxx" -O2 -std=c++17 "${warn[@]}" $flags "$src/tests/abi/consumer/maths_cxx.cpp" -o "$work/pc/maths_cxx17_$name" \
          $asneeded "${before[@]}" "${pc_flags[@]}" "${after[@]}" -Wl,-rpath,"$libdir"
    done
done
"$cc" -O2 -std=c99 $flags "$src/tests/abi/consumer/header_log.c" -o "$work/pc/header_log" \
  -Wl,--as-needed "${pc_flags[@]}" -Wl,-rpath,"$libdir"
"$cc" -O2 -std=c99 $flags "$src/tests/abi/consumer/old_log.c" -o "$work/pc/old_log" \
  "${pc_flags[@]}" -ldl -Wl,-rpath,"$libdir"
"$cc" -O2 -std=c99 $flags -rdynamic "$src/tests/abi/consumer/interpose.c" -o "$work/pc/interpose" \
  "${pc_flags[@]}" -Wl,-rpath,"$libdir"

status=0
# Our library offers the static linker no `log`: a maths caller that forgets
# the maths library does not link, instead of calling our writer.
if "$cc" -O2 -std=c99 $flags "$src/tests/abi/consumer/maths_c.c" -o "$work/pc/maths_c_nolibm" \
     "${pc_flags[@]}" -Wl,-rpath,"$libdir" 2>"$work/nolibm.log"; then
    echo "maths_c linked without the maths library: its log bound to the library"
    status=1
# (The sanitizer runtime brings the maths library in unnamed: the linker
# then says the maths library's log@@GLIBC_... is what the program lacks.)
elif ! grep -Eq "undefined reference to (.log'|symbol 'log@@GLIBC_)" "$work/nolibm.log"; then
    echo "maths_c without the maths library failed otherwise:"; cat "$work/nolibm.log"
    status=1
fi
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
for asneeded in "" _asneeded; do
    for order in mfirst mlast; do
        run pc/maths_c_$order$asneeded "log(e) = 1.000000" "$writer"
        run pc/maths_cxx17_$order$asneeded "std::log(2) = 0.693147" "$writer"
    done
done
for how in cmake pc; do
    run $how/header_log "" "error: main():: header log 2"
    run $how/old_log "" $'error: main():: linked as log@VORNCFG_1\nerror: main():: looked up as log'
    run $how/interpose \
        "chkItemEnable -1, str_to_mask 2 0x3, safe_fclose 0; look-alikes called 0 times, close_fs 1" \
        "error: chkItemEnable():: precedessor number[x] is not digit!!"
done
exit $status
