#!/usr/bin/env bash
# Shared set-up of ./play and ./test: install what is missing, configure, build.
# Sourced, not run; expects ROOT to be the repository folder.

# The two build trees. ./play and ./test share the release tree: both give it the same
# options, so running one after the other never reconfigures it, and what one built the other
# finds up to date. Only ./test uses the sanitizer tree.
RELEASE_TREE=build
RELEASE_OPTIONS=(-DCMAKE_BUILD_TYPE=Release -DPARKLINE_TESTS=ON -DPARKLINE_UNIT_TESTS=OFF -DPARKLINE_SANITIZERS=OFF)
SANITIZER_TREE=build-asan
# Line tables (-g1) are all a sanitizer report needs to name files and lines; full debug
# information made the tree's compile a tenth slower. The tree is compiled by clang: with both
# sanitizers it compiled what the unit tests run in 377 s of CPU where g++ took 893 s (the
# tests themselves then ran in 478 s instead of 384 s), which more than halves a cold ./test's
# longest step. The release game stays with g++, so every source is compiled by both.
SANITIZER_OPTIONS=(-DCMAKE_BUILD_TYPE=Debug -DPARKLINE_TESTS=ON -DPARKLINE_UNIT_TESTS=ON -DPARKLINE_SANITIZERS=ON
  -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DCMAKE_C_FLAGS_DEBUG=-g1
  -DCMAKE_C_COMPILER=/usr/bin/clang -DCMAKE_CXX_COMPILER=/usr/bin/clang++)


install_missing_packages() {
  local wanted missing=()
  wanted=$(grep -hv '^\s*#' "$ROOT"/deps/apt/*.txt | tr -s ' \n' '\n' | sort -u)
  for pkg in $wanted; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "installing: ${missing[*]}" >&2
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# How many compile and test jobs run at once: every core, unless PARKLINE_JOBS says fewer (several
# builds sharing one machine would otherwise run out of memory).
build_jobs() {
  echo "${PARKLINE_JOBS:-$(nproc)}"
}

# True when the tree's cache holds every -DNAME=VALUE given (a cache line is NAME:TYPE=VALUE).
options_in_force() {
  local cache=$1 option name value
  shift
  for option in "$@"; do
    name=${option#-D}
    name=${name%%=*}
    value=${option#*=}
    awk -v name="$name" -v value="$value" '
      { key = $0; sub(/=.*/, "", key); sub(/:.*/, "", key) }
      key == name { found = (substr($0, index($0, "=") + 1) == value) }
      END { exit !found }' "$cache" || return 1
  done
}


# configure_tree DIR [cmake options...]: makes sure DIR is configured with the options given,
# running CMake only when it has never run there or one of them differs from the cache. The
# options not named stay as they are, so settings made by hand survive.
configure_tree() {
  local dir=$ROOT/$1
  shift
  if [ -f "$dir/build.ninja" ] && options_in_force "$dir/CMakeCache.txt" "$@"; then
    return 0
  fi
  # CMake cannot change a configured tree's compiler: it deletes the cache itself and then
  # configures with only part of the options. A tree made by another compiler starts afresh.
  local option
  for option in "$@"; do
    case $option in
      -DCMAKE_C_COMPILER=* | -DCMAKE_CXX_COMPILER=*)
        if [ -f "$dir/CMakeCache.txt" ] && ! options_in_force "$dir/CMakeCache.txt" "$option"; then
          rm -rf "$dir/CMakeCache.txt" "$dir/CMakeFiles"
        fi
        ;;
    esac
  done
  cmake -S "$ROOT" -B "$dir" -G Ninja "$@" >/dev/null

}

# build_tree DIR [targets...]: builds the targets given, or everything.
build_tree() {
  local dir=$ROOT/$1 targets=()
  shift
  for target in "$@"; do targets+=(--target "$target"); done
  cmake --build "$dir" --parallel "$(build_jobs)" "${targets[@]}"
}
