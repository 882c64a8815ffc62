# 32-bit MIPS little-endian Linux, Debian's cross toolchain. Tests run under
# qemu-user with the libc6-mipsel-cross sysroot.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR mipsel)
set(CMAKE_C_COMPILER   mipsel-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER mipsel-linux-gnu-g++)
set(VORN_SYSROOT /usr/mipsel-linux-gnu)
# A package installed for the target outside the sysroot is named the usual
# way, -DCMAKE_PREFIX_PATH=/opt/unit: those prefixes are roots as well, so
# find_package looks in them and not only below the sysroot.
set(CMAKE_FIND_ROOT_PATH ${VORN_SYSROOT} ${CMAKE_PREFIX_PATH})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-mipsel -L ${VORN_SYSROOT})
# 64-bit file offsets and time on the 32-bit target: a 32-bit readdir or stat
# fails with EOVERFLOW on large inode numbers and directory offsets, and a
# 32-bit time_t ends in 2038.
set(CMAKE_C_FLAGS_INIT   "-D_FILE_OFFSET_BITS=64 -D_TIME_BITS=64")
set(CMAKE_CXX_FLAGS_INIT "-D_FILE_OFFSET_BITS=64 -D_TIME_BITS=64")
