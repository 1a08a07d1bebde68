#!/usr/bin/env bash
# Makes sure the build prerequisites are on the machine. As root it installs
# what is missing with apt-get (quietly; nothing happens when all is there);
# otherwise it prints the one apt-get line to run and fails.
# Usage: ensure-prereqs.sh [octave] [fuzz] [bench] [valgrind] [cross-TARGET]
#   cross-TARGET: the cross compiler, emulator and GoogleTest sources of one
#   `make cross` target (win64 win32 i386 aarch64 s390x ppc64le).
set -euo pipefail

packages=()
need() { # need PACKAGE TEST-COMMAND...
  local package=$1; shift
  "$@" >/dev/null 2>&1 || packages+=("$package")
}
have_header() { [ -e "/usr/include/$1" ]; }

need g++ command -v g++
need cmake command -v cmake
need ninja-build command -v ninja
need make command -v make
need libgtest-dev have_header gtest/gtest.h
need libgmock-dev have_header gmock/gmock.h
need binutils command -v nm
for extra in "$@"; do
  case "$extra" in
    octave) need octave command -v octave-cli
            need liboctave-dev command -v mkoctfile ;;
    fuzz)   need clang command -v clang++
            need libclang-rt-dev sh -c 'ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a' ;;
    bench)  need libbenchmark-dev have_header benchmark/benchmark.h
            need gnuplot-nox command -v gnuplot ;;
    valgrind) need valgrind command -v valgrind ;;
    cross-*)  need googletest test -f /usr/src/googletest/CMakeLists.txt ;;&
    cross-win64) need g++-mingw-w64-x86-64 command -v x86_64-w64-mingw32-g++-posix
                 need wine command -v wine
                 need wine64 test -x /usr/lib/wine/wine64 ;;
    cross-win32) need g++-mingw-w64-i686 command -v i686-w64-mingw32-g++-posix
                 need wine command -v wine
                 # 32-bit wine runs inside the 64-bit prefix of win64.
                 need wine64 test -x /usr/lib/wine/wine64
                 need wine32:i386 test -x /usr/lib/wine/wine ;;
    cross-i386) need g++-i686-linux-gnu command -v i686-linux-gnu-g++ ;;
    cross-aarch64) need g++-aarch64-linux-gnu command -v aarch64-linux-gnu-g++
                   need qemu-user command -v qemu-aarch64 ;;
    cross-s390x) need g++-s390x-linux-gnu command -v s390x-linux-gnu-g++
                 need qemu-user command -v qemu-s390x ;;
    cross-ppc64le) need g++-powerpc64le-linux-gnu command -v powerpc64le-linux-gnu-g++
                   need qemu-user command -v qemu-ppc64le ;;
    cross-*) ;;
    *) echo "ensure-prereqs: unknown extra '$extra'" >&2; exit 2 ;;
  esac
done

[ ${#packages[@]} -eq 0 ] && exit 0
if [ "$(id -u)" -eq 0 ] && command -v apt-get >/dev/null; then
  echo "Installing: ${packages[*]}"
  export DEBIAN_FRONTEND=noninteractive
  # Packages of another architecture (wine32:i386) need it enabled first.
  for arch in $(printf '%s\n' "${packages[@]}" | sed -n 's/.*:\(.*\)/\1/p' | sort -u); do
    dpkg --print-foreign-architectures | grep -qx "$arch" || dpkg --add-architecture "$arch"
  done
  apt-get update -qq >/dev/null
  apt-get install -y -qq "${packages[@]}" >/dev/null
else
  echo "Missing prerequisites. Run:" >&2
  echo "  sudo apt-get install -y ${packages[*]}" >&2
  exit 1
fi
