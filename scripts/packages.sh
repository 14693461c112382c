# Sourced by ./run, ./test and ./bench: installs the Debian packages that are missing.

build_packages=(g++ cmake ninja-build ccache pkg-config libsdl2-dev libx11-dev libfreetype-dev
  libfontconfig-dev fonts-liberation libpixman-1-dev libcairo2-dev zlib1g-dev libtomlplusplus-dev libpng-dev)
test_packages=(libgtest-dev libgmock-dev xvfb xauth xdotool xclip python3 lhasa poppler-utils qpdf)

install_packages() {
  local package missing=() as_root=()
  for package in "$@"; do
    [[ $(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null) == installed ]] ||
      missing+=("$package")
  done
  ((${#missing[@]})) || return 0
  ((EUID == 0)) || as_root=(sudo)
  echo "Installing ${missing[*]}" >&2
  "${as_root[@]}" apt-get update -qq >&2
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
}

# build PRESET [TARGET...]
build() {
  local preset=$1
  shift
  [[ -f build/$preset/build.ninja ]] || cmake --preset "$preset" >&2
  cmake --build --preset "$preset" ${1:+--target "$@"} >&2
}
