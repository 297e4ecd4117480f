# Sourced by run.sh and test.sh: install_missing PACKAGE:CHECK ... installs with apt-get the Debian
# packages whose check fails. A check is a command name, or a path (starting with /) that must exist,
# or "py:MODULE" for a module of the system python3.
install_missing() {
  local need=() item pkg check
  for item in "$@"; do
    pkg=${item%%:*}; check=${item#*:}
    case $check in
      /*) [ -e "$check" ] || need+=("$pkg") ;;
      py:*) /usr/bin/python3 -c "import ${check#py:}" 2>/dev/null || need+=("$pkg") ;;
      *) command -v "$check" >/dev/null || need+=("$pkg") ;;
    esac
  done
  [ ${#need[@]} -eq 0 ] && return 0
  echo "$(basename "$0"): installing ${need[*]}"
  local SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO=sudo
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${need[@]}"
}
