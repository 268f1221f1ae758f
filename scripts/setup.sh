#!/usr/bin/env bash
# Installs every Debian package that the build, the tests and the main job need.
# Idempotent: only missing packages are installed. Must run as root (or through sudo).
set -euo pipefail

packages=(
  # tool chain
  build-essential g++ cmake ninja-build ccache pkg-config git
  # the command line's option parser
  libcli11-dev
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev poppler-utils
  # text, fonts and graphics
  libicu-dev libcairo2-dev libfreetype-dev libfontconfig-dev libharfbuzz-dev
  libpng-dev libjpeg-dev libgif-dev
  # zip packages (DOCX test), network, PDF post-processing
  libzip-dev libcurl4-openssl-dev libqpdf-dev
  # metric-compatible stand-ins for the usual office fonts
  fonts-liberation2 fonts-crosextra-carlito fonts-crosextra-caladea fonts-dejavu-core
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q '^install ok installed$'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "setup: installing ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
