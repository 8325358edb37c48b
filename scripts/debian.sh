# Debian packages and source packages for the setup and test scripts (sourced after
# common.sh; they run as root).
LOGS=${LOGS:-$VANTOREL_BUILD/logs}

# Installs those of the packages named that are missing.
install_packages() {
  local missing=() p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return
  quietly "updating the package lists" "$LOGS/apt-update.log" apt-get update -q
  quietly "installing ${missing[*]} (a few minutes)" "$LOGS/apt-install.log" \
    env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
}

ensure_deb_src() {
  if grep -rqsE '^(Types:.*deb-src|deb-src )' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    return
  fi
  log "adding deb-src lines for the configured mirrors"
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources \
      >/etc/apt/sources.list.d/vantorel-src.sources
  else
    grep -E '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' \
      >/etc/apt/sources.list.d/vantorel-src.list
  fi
  quietly "updating the package lists" "$LOGS/apt-update.log" apt-get update -q
}

# Fetches a source package into a folder of its own under PARENT and prints the folder of
# its sources: the VERSION given, else the newest. The mirror may not yet hold the newest
# version the package lists name (a fresh security update): then the other versions they
# name are tried, newest first.
#   fetch_source PACKAGE PARENT [VERSION]
fetch_source() {
  local package=$1 src=$2/$1 version=${3:-} log_file=$LOGS/$1-source.log
  ensure_deb_src
  log "fetching the $package ${version:+$version }sources"
  rm -rf "$src" && mkdir -p "$src" "$LOGS"
  if [ -n "$version" ]; then
    (cd "$src" && apt-get source -q "$package=$version") >"$log_file" 2>&1 || true
  elif ! (cd "$src" && apt-get source -q "$package") >"$log_file" 2>&1; then
    local listed
    for listed in $(apt-cache showsrc "$package" | awk '/^Version:/ {print $2}' | sort -ruV); do
      rm -rf "${src:?}"/* && (cd "$src" && apt-get source -q "$package=$listed") >>"$log_file" 2>&1 && break
    done
  fi
  local dir
  dir=$(find "$src" -mindepth 1 -maxdepth 1 -type d | head -n 1)
  if [ -z "$dir" ]; then
    cat "$log_file" >&2
    log "failed: no sources of $package${version:+ $version}"
    return 1
  fi
  echo "$dir"
}

# The folder of a source package's sources under CACHE/src, fetched the first time; fails
# when they cannot be fetched.
#   cached_source PACKAGE CACHE
cached_source() {
  local package=$1 cache=$2 dir
  dir=$(find "$cache/src/$package" -mindepth 1 -maxdepth 1 -type d 2>/dev/null | head -n 1)
  [ -n "$dir" ] || dir=$(fetch_source "$package" "$cache/src") || return 1
  echo "$dir"
}
