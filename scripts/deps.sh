#!/usr/bin/env bash
# Installs the Debian packages the game and its tests need, once. Safe to run again: it only
# calls apt-get when something is missing. Works as root or through sudo.
#   --web   also what the browser build and its test need: emscripten, chromium, node and npm,
#           and the npm packages of tests/web (from its lockfile; no browser is downloaded)
#   --arm64 also the cross compiler and user-mode emulation of scripts/arm64-test
#   --bench also Qt's development package, the benchmarks' second reference (bench/README.md)
set -euo pipefail
cd "$(dirname "$0")/.."
web=0
arm64=0
bench=0
for arg in "$@"; do
  case "$arg" in
    --web) web=1 ;;
    --arm64) arm64=1 ;;
    --bench) bench=1 ;;
    *) echo "usage: scripts/deps.sh [--web] [--arm64] [--bench]" >&2; exit 2 ;;
  esac
done
pkgs=(
  build-essential cmake ninja-build pkg-config clang-format
  libpng-dev libdeflate-dev libjpeg62-turbo-dev libfreetype-dev libpugixml-dev libstb-dev librapidxml-dev
  libcairo2-dev libmp3lame-dev libmpg123-dev fonts-liberation
  libsdl2-dev libsdl2-mixer-dev
  libegl-dev libgles-dev libegl-mesa0 libgles2 libgl1-mesa-dri
  libgtest-dev libgmock-dev libbenchmark-dev libpixman-1-dev
  xvfb x11-apps xdotool imagemagick openjdk-17-jdk-headless
  android-platform-frameworks-native-headers android-liblog-dev
)
[ "$web" -eq 1 ] && pkgs+=(emscripten chromium)
[ "$arm64" -eq 1 ] && pkgs+=(g++-aarch64-linux-gnu qemu-user)
[ "$bench" -eq 1 ] && pkgs+=(qtbase5-dev)
missing=()
for p in "${pkgs[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
# node and npm may come from elsewhere than Debian; Debian's are installed only when there are none.
if [ "$web" -eq 1 ]; then
  command -v node >/dev/null 2>&1 || missing+=(nodejs)
  command -v npm >/dev/null 2>&1 || missing+=(npm)
fi

# The browser test's npm packages, exactly as the lockfile has them, when they are not there yet.
npm_packages() {
  [ "$web" -eq 1 ] || return 0
  if [ ! -d tests/web/node_modules/playwright-core ] || [ tests/web/package-lock.json -nt tests/web/node_modules ]; then
    echo "Installing the npm packages of tests/web"
    npm ci --prefix tests/web --no-audit --no-fund --loglevel=error
    touch tests/web/node_modules
  fi
}

if [ ${#missing[@]} -eq 0 ]; then
  npm_packages
  exit 0
fi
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
npm_packages
