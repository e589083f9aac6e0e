# Cross-compiles for 64-bit ARM Linux with Debian's aarch64 compiler against the arm64 (multiarch)
# packages in /usr/lib/aarch64-linux-gnu. Test programs run under qemu-user.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

# GCC for aarch64 fuses a * b + c into one fused multiply-add by default, which rounds once where
# the x86-64 build rounds twice. Rounding each operation on its own keeps the game's arithmetic
# (physics steps, a nitro tank burnt to exactly empty) the same on both machines.
set(CMAKE_C_FLAGS_INIT -ffp-contract=off)
set(CMAKE_CXX_FLAGS_INIT -ffp-contract=off)

# Multiarch keeps arm64 libraries beside the host's, under /usr/lib/aarch64-linux-gnu, which the
# library architecture above selects (the host's x86_64 folder is never searched); the cross C
# library lives in /usr/aarch64-linux-gnu. Header-only packages serve every architecture.
set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu /)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Debian's cross wrapper reads only the arm64 and architecture-independent .pc files.
set(PKG_CONFIG_EXECUTABLE aarch64-linux-gnu-pkg-config CACHE FILEPATH "pkg-config for arm64")

# Test discovery and ctest start the arm64 programs through the user-mode emulator; the arm64
# loader and libraries come from the multiarch folders.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64)
