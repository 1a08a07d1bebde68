#!/usr/bin/env bash
# Makes sure the build prerequisites are on the machine. As root it installs
# what is missing with apt-get (quietly; nothing happens when all is there);
# otherwise it prints the one apt-get line to run and fails.
# Usage: ensure-prereqs.sh [tests] [octave] [octave-dev] [fuzz] [bench] [valgrind]
#   tests       GoogleTest and GoogleMock, which only the test suites use
#   octave      Octave and its development files, both required
#   octave-dev  Octave is there: its development files are wanted too, but
#               without them the Octave part is skipped, not failed
set -euo pipefail

packages=()
optional=()
need() { # need PACKAGE TEST-COMMAND...
  local package=$1; shift
  "$@" >/dev/null 2>&1 || packages+=("$package")
}
want() { # want PACKAGE TEST-COMMAND...: as need, but only advised when not root
  local package=$1; shift
  "$@" >/dev/null 2>&1 || optional+=("$package")
}
have_header() { [ -e "/usr/include/$1" ]; }
# bash's command -v also reports a file it cannot execute; that one is no use.
have_command() { local path; path=$(command -v "$1") && [ -x "$path" ]; }

need g++ have_command g++
need cmake have_command cmake
need ninja-build have_command ninja
need make have_command make
need binutils have_command nm
for extra in "$@"; do
  case "$extra" in
    tests)  need libgtest-dev have_header gtest/gtest.h
            need libgmock-dev have_header gmock/gmock.h ;;
    octave-dev) want liboctave-dev have_command mkoctfile ;;
    octave) need octave have_command octave-cli
            need liboctave-dev have_command mkoctfile ;;
    fuzz)   need clang have_command clang++
            need libclang-rt-dev sh -c 'ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a' ;;
    bench)  need libbenchmark-dev have_header benchmark/benchmark.h
            need gnuplot-nox have_command gnuplot ;;
    valgrind) need valgrind have_command valgrind ;;
  esac
done

can_install=0
[ "$(id -u)" -eq 0 ] && have_command apt-get && can_install=1
if [ ${#optional[@]} -ne 0 ]; then
  if [ "$can_install" -eq 1 ]; then
    packages+=("${optional[@]}")
  else
    echo "Octave is installed without its development files, so the Octave" >&2
    echo "MEX files are skipped. For them: sudo apt-get install -y ${optional[*]}" >&2
  fi
fi

[ ${#packages[@]} -eq 0 ] && exit 0
if [ "$can_install" -eq 1 ]; then
  echo "Installing: ${packages[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq >/dev/null
  apt-get install -y -qq "${packages[@]}" >/dev/null
else
  echo "Missing prerequisites. Run:" >&2
  echo "  sudo apt-get install -y ${packages[*]}" >&2
  exit 1
fi
