#!/usr/bin/env bash
# Installs every Debian package the game needs to build, run and test.
# This is the only list of them. Idempotent and quick when all are present.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libepoxy-dev libgl1-mesa-dri libglm-dev
  libbullet-dev
  libopenal-dev libsndfile1-dev
  libfreetype-dev fonts-dejavu-core
  libpng-dev libjpeg62-turbo-dev libtinygltf-dev
  nlohmann-json3-dev libspdlog-dev libcli11-dev
  libcurl4-openssl-dev libssl-dev ca-certificates
  locales
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth
  python3
  clang libclang-rt-14-dev
)

# What the installed game needs to run: the Debian package the CPack .deb depends on (CMakeLists.txt reads
# this line). Kept beside the list above: each is the runtime half of one of its -dev packages.
RUNTIME_PACKAGES=(libsdl2-2.0-0 libepoxy0 libgl1 libgl1-mesa-dri libbullet3.24 libopenal1 libsndfile1 libfreetype6 fonts-dejavu-core libpng16-16 libjpeg62-turbo libspdlog1.10 libfmt9 libcurl4 libssl3 libstdc++6)

missing=()
for p in "${PACKAGES[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
SUDO=()
if [[ $(id -u) -ne 0 ]]; then
  command -v sudo >/dev/null || { echo "need root or sudo to install: ${missing[*]}" >&2; exit 1; }
  SUDO=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${SUDO[@]}" apt-get update -q || true
"${SUDO[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
