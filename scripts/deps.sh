#!/usr/bin/env bash
# Installs the Debian packages the build, the tool and the tests need; only what is missing.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)

packages=(
    build-essential cmake ninja-build pkg-config ccache clang libclang-rt-14-dev
    qt6-base-dev qt6-serialport-dev qt6-translations-l10n libgl-dev libxcb1-dev
    libsimpleini-dev libgtest-dev libgmock-dev libbenchmark-dev libicu-dev
    # Arial's metrics with every Latin letter of the five languages (version 2 has Vietnamese),
    # Chinese and Thai.
    fonts-liberation2 fonts-wqy-microhei fonts-thai-tlwg locales
    # The fonts most desktops have, which the look tests check the window with as well.
    fonts-noto-core fonts-noto-color-emoji
    # A real X server and window manager, for the test of the window's frame as one draws it.
    xvfb openbox xdotool x11-utils
)
# Two more window managers that the window's X11 tests run the tool under, each placing and
# activating windows in its own way; without what they recommend (a screensaver, a terminal,
# perl's web modules), which no test needs.
bare_packages=(icewm fluxbox)

# Answers at once when nothing was installed or removed since the last check found all there:
# the stamp names the package list and is newer than dpkg's database.
stamp=$here/build/deps.stamp
wanted="${packages[*]} ${bare_packages[*]}"
if [ -f "$stamp" ] && [ "$stamp" -nt /var/lib/dpkg/status ] && [ "$(<"$stamp")" = "$wanted" ]; then
    exit 0
fi

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# One query for all of them; a package dpkg has never heard of prints nothing and counts as missing.
declare -A installed=()
while read -r name status; do
    [ "$status" = "ii" ] && installed[${name%%:*}]=1
done < <(dpkg-query -W -f='${Package} ${db:Status-Abbrev}\n' "${packages[@]}" "${bare_packages[@]}" \
    2>/dev/null || true)
missing=()
for p in "${packages[@]}"; do
    [ -n "${installed[$p]:-}" ] || missing+=("$p")
done
missing_bare=()
for p in "${bare_packages[@]}"; do
    [ -n "${installed[$p]:-}" ] || missing_bare+=("$p")
done
if ((${#missing[@]} + ${#missing_bare[@]})); then
    source "$here/scripts/packagelock.sh"
    apt_get_when_free update -qq
    if ((${#missing[@]})); then
        DEBIAN_FRONTEND=noninteractive apt_get_when_free install -y -qq "${missing[@]}"
    fi
    if ((${#missing_bare[@]})); then
        DEBIAN_FRONTEND=noninteractive apt_get_when_free install -y -qq --no-install-recommends \
            "${missing_bare[@]}"
    fi
fi

# One comma-decimal locale for the locale-independence tests.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
    as_root sed -i 's/^# *\(de_DE.UTF-8 UTF-8\)/\1/' /etc/locale.gen
    as_root locale-gen >/dev/null
fi

mkdir -p "$(dirname "$stamp")"
echo "$wanted" >"$stamp"
