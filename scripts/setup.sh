#!/usr/bin/env bash
# Shared set-up of ./play and ./test: install what is missing, configure, build.
# Sourced, not run; expects ROOT to be the repository folder.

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

# configure_and_build DIR BUILD_TYPE [cmake options...]
configure_and_build() {
  local dir=$1 type=$2
  shift 2
  if [ ! -f "$ROOT/$dir/build.ninja" ]; then
    cmake -S "$ROOT" -B "$ROOT/$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" "$@" >/dev/null
  fi
  cmake --build "$ROOT/$dir" --parallel "$(build_jobs)"
}
