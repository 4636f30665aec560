#!/usr/bin/env bash
# Installs the Debian packages that building and testing Tamrie need, only those missing.
set -euo pipefail
PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config
  qt6-base-dev libgl-dev qt6-multimedia-dev libfluidsynth-dev
  zlib1g-dev libminizip-dev libcurl4-openssl-dev
  googletest libgtest-dev
  fonts-liberation fonts-dejavu-core
  qt6-translations-l10n
  python3
  # The package is made by CPack with dpkg-shlibdeps and file; the desktop tools check what
  # the install puts under its prefix, strace what the installed program reads.
  file
  desktop-file-utils libxml2-utils shared-mime-info libglib2.0-bin strace
)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "Installing: ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
