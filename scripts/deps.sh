# Installs the Debian packages that the named set needs (build, test); sourced by the scripts.
# As root it runs apt-get; otherwise it prints the one command that a user with sudo needs.

luminado_packages() {
    local build="cmake ninja-build g++ qt6-base-dev qt6-translations-l10n fonts-ipafont-gothic libpulse-dev libxcb1-dev pkgconf"
    case "$1" in
    build) echo "$build" ;;
    test) echo "$build clang-format xvfb xauth pulseaudio pulseaudio-utils locales python3 desktop-file-utils appstream dpkg-dev file imagemagick x11-utils xdotool strace clang-14 libclang-rt-14-dev poppler-utils dbus dbus-bin dbus-x11 at-spi2-core python3-pyatspi python3-xlib libxcb-damage0-dev openbox weston qt6-wayland lintian man-db orca speech-dispatcher x11-xkb-utils" ;;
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
luminado_locale() {
    locale -a 2>/dev/null | grep -qix "$(echo "$1" | sed 's/UTF-8/utf8/')" && return 0
    if [ "$(id -u)" -ne 0 ]; then
        echo "The locale $1 is missing; as root: sed -i 's/^# *$1/$1/' /etc/locale.gen && locale-gen" >&2
        return 1
    fi
    sed -i "s/^# *$1 UTF-8/$1 UTF-8/" /etc/locale.gen
    grep -q "^$1 UTF-8" /etc/locale.gen || echo "$1 UTF-8" >>/etc/locale.gen
    locale-gen >/dev/null
}
