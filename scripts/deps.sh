# Installs the Debian packages that the named set needs (build, test); sourced by the scripts.
# As root it runs apt-get; otherwise it prints the one command that a user with sudo needs.

luminado_packages() {
    local build="cmake ninja-build g++ qt6-base-dev qt6-translations-l10n fonts-ipafont-gothic libpulse-dev libxcb1-dev libcups2-dev qt6-l10n-tools pkgconf"
    case "$1" in
    build) echo "$build" ;;
    test) echo "$build clang-format xvfb xauth pulseaudio pulseaudio-utils locales python3 desktop-file-utils appstream dpkg-dev file imagemagick x11-utils xdotool strace clang-14 libclang-rt-14-dev poppler-utils dbus dbus-bin dbus-x11 at-spi2-core python3-pyatspi python3-xlib libxcb-damage0-dev openbox weston qt6-wayland lintian man-db orca speech-dispatcher x11-xkb-utils dosfstools fusefat fcitx5 fcitx5-mozc fcitx5-frontend-qt6 cups-daemon cups-client cups" ;;
    esac
}

luminado_install() {
    local missing=()
    local p
    for p in $(luminado_packages "$1"); do
        dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -q '^install ok installed$' || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -ne 0 ]; then
        echo "Missing packages. Install them with:" >&2
        echo "  sudo apt-get install ${missing[*]}" >&2
        return 1
    fi
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -q
    apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# Makes the named locale available (as root it is generated once); fails if it cannot be had.
# The name is spelt as LANG spells it: de_DE.UTF-8, ja_JP.UTF-8, ja_JP.eucJP.
luminado_locale() {
    local charmap=UTF-8
    case "$1" in *.eucJP) charmap=EUC-JP ;; esac
    # As /etc/locale.gen lists it, and as locale -a does (lower case, no hyphen).
    local entry="${1%.*}.$charmap $charmap"
    locale -a 2>/dev/null | grep -qix "$(echo "$1" | sed 's/-//g')" && return 0
    if [ "$(id -u)" -ne 0 ]; then
        echo "The locale $1 is missing; as root: sed -i 's/^# *$entry/$entry/' /etc/locale.gen && locale-gen" >&2
        return 1
    fi
    sed -i "s/^# *$entry\$/$entry/" /etc/locale.gen
    grep -qx "$entry" /etc/locale.gen || echo "$entry" >>/etc/locale.gen
    locale-gen >/dev/null
}
