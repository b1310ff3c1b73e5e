# Cross-compiling for arm64 (the phones' processor) with Debian's cross toolchain
# (crossbuild-essential-arm64) against Debian's arm64 libraries (multiarch, under
# /usr/lib/aarch64-linux-gnu). Programs built here run on this machine under qemu-user.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 -L /usr/aarch64-linux-gnu)
# Only the arm64 libraries, never the build machine's.
set(ENV{PKG_CONFIG_LIBDIR} "$ENV{ZADIZU_CROSS_PKG_CONFIG}:/usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
