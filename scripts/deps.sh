#!/usr/bin/env bash
# Installs the Debian packages the game and its tests need, once. Safe to run again: it only
# calls apt-get when something is missing. Works as root or through sudo.
set -euo pipefail
pkgs=(
  build-essential cmake ninja-build pkg-config clang-format
  libpng-dev libdeflate-dev libjpeg62-turbo-dev libfreetype-dev libpugixml-dev
  libcairo2-dev libmp3lame-dev libmpg123-dev fonts-liberation
  libsdl2-dev libsdl2-mixer-dev
  libgtest-dev libgmock-dev libbenchmark-dev libpixman-1-dev
  xvfb x11-apps xdotool imagemagick openjdk-17-jdk-headless
)
missing=()
for p in "${pkgs[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  sudo=()
elif command -v sudo >/dev/null 2>&1; then
  sudo=(sudo)
else
  echo "Missing packages (${missing[*]}) and neither root nor sudo is available." >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
