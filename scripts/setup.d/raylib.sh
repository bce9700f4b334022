#!/usr/bin/env bash
# Builds GLFW and raylib, at the source versions pinned below, from Debian's
# own source packages into a prefix in the user's cache, outside the
# repository: $VELMORA_DEPS_DIR, else velmora/deps in $XDG_CACHE_HOME or
# ~/.cache. The prefix is keyed by the versions and by this recipe, so every
# clone of the same user shares one build and a second run does nothing;
# another user builds their own. Debian 12 ships neither version, so the
# sources come from newer suites through a private apt configuration: the
# machine's apt setup is left untouched and archive signatures are still
# checked. A lock on the cache keeps two clones from building at once.
set -euo pipefail

recipe=1   # raise when the build flags below change
raylib_version=6.0+ds-2
glfw_version=3.4-3
deps=${VELMORA_DEPS_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/velmora/deps}
current="$deps/raylib-current"
wanted=$(printf 'raylib %s\nglfw %s' "$raylib_version" "$glfw_version")

is_current() {
  [ -f "$current/.complete" ] && [ "$(cat "$current/.recipe" 2>/dev/null)" = "$recipe" ] &&
    [ "$(cat "$current/.versions" 2>/dev/null)" = "$wanted" ]
}
if is_current; then
  exit 0
fi

mkdir -p "$deps"
# One build at a time in the user's cache: a second clone waits here and
# then finds the first one's build.
exec 9>"$deps/.lock"
flock 9
if is_current; then
  exit 0
fi
aptdir="$deps/apt"
mkdir -p "$aptdir/lists/partial" "$aptdir/cache/archives/partial" "$aptdir/etc/sources.list.d" "$aptdir/etc/preferences.d"

# The mirror is whatever this machine already uses for Debian.
mirror=$(grep -rhsE '^(URIs:|deb )' /etc/apt/sources.list /etc/apt/sources.list.d/*.sources /etc/apt/sources.list.d/*.list 2>/dev/null |
  grep -oE '(https?|file)://[^ ]*' | grep -E '/debian/?$' | head -n1 || true)
if [ -z "$mirror" ]; then
  echo "raylib.sh: no Debian mirror found in the machine's apt sources" >&2
  exit 1
fi
keyring=/usr/share/keyrings/debian-archive-keyring.gpg
cat > "$aptdir/etc/sources.list" <<LIST
deb-src [signed-by=$keyring] ${mirror%/} trixie main
deb-src [signed-by=$keyring] ${mirror%/} sid main
LIST

# Runs an apt tool (apt-get or apt-cache) under the private configuration.
apt_private() {
  local tool=$1; shift
  "$tool" \
    -o Dir::Etc::SourceList="$aptdir/etc/sources.list" \
    -o Dir::Etc::SourceParts="$aptdir/etc/sources.list.d" \
    -o Dir::Etc::Preferences="$aptdir/etc/preferences" \
    -o Dir::Etc::PreferencesParts="$aptdir/etc/preferences.d" \
    -o Dir::State::Lists="$aptdir/lists" \
    -o Dir::Cache="$aptdir/cache" \
    -o Dir::State::status=/var/lib/dpkg/status \
    -o Acquire::Check-Valid-Until=false \
    -o APT::Sandbox::User=root \
    "$@"
}

apt_private apt-get -q update >/dev/null

# The pinned version must be among those the mirror offers; a newer one is
# never taken in its place.
require_source() {
  local package=$1 version=$2
  if ! apt_private apt-cache -q showsrc "$package" 2>/dev/null | awk '/^Version:/ {print $2}' |
    grep -qxF "$version"; then
    echo "raylib.sh: the mirror $mirror does not offer the source of $package $version" \
      "(trixie or sid); the build needs exactly that version" >&2
    exit 1
  fi
}
require_source glfw3 "$glfw_version"
require_source raylib "$raylib_version"

prefix="$deps/raylib-${raylib_version}-glfw-${glfw_version}-r${recipe}"
if [ ! -f "$prefix/.complete" ]; then
  work="$deps/work"
  rm -rf "$work" "$prefix"
  mkdir -p "$work"
  (
    cd "$work"
    apt_private apt-get -q source --download-only "glfw3=$glfw_version" >/dev/null
    apt_private apt-get -q source --download-only "raylib=$raylib_version" >/dev/null
    # apt verified every file against the signed Sources index.
    dpkg-source --no-check -x glfw3_*.dsc glfw >/dev/null
    dpkg-source --no-check -x raylib_*.dsc raylib >/dev/null
  )
  jobs=$(nproc)
  cmake -S "$work/glfw" -B "$work/glfw-build" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_POSITION_INDEPENDENT_CODE=ON \
    -DBUILD_SHARED_LIBS=OFF -DGLFW_BUILD_WAYLAND=OFF -DGLFW_BUILD_X11=ON \
    -DGLFW_BUILD_EXAMPLES=OFF -DGLFW_BUILD_TESTS=OFF -DGLFW_BUILD_DOCS=OFF >/dev/null
  cmake --build "$work/glfw-build" -j "$jobs" >/dev/null
  cmake --install "$work/glfw-build" >/dev/null

  cmake -S "$work/raylib" -B "$work/raylib-build" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_POSITION_INDEPENDENT_CODE=ON -DBUILD_SHARED_LIBS=OFF \
    -DBUILD_EXAMPLES=OFF -DPLATFORM=Desktop -DOPENGL_VERSION=1.1 \
    -DUSE_EXTERNAL_GLFW=ON -DUSE_AUDIO=OFF -DSUPPORT_MODULE_RAUDIO=OFF \
    -DCUSTOMIZE_BUILD=ON -DSUPPORT_CUSTOM_FRAME_CONTROL=ON >/dev/null
  cmake --build "$work/raylib-build" -j "$jobs" >/dev/null
  cmake --install "$work/raylib-build" >/dev/null
  echo "$recipe" > "$prefix/.recipe"
  printf 'raylib %s\nglfw %s\n' "$raylib_version" "$glfw_version" > "$prefix/.versions"
  touch "$prefix/.complete"
  rm -rf "$work"
fi
ln -sfn "$prefix" "$current.tmp" && mv -Tf "$current.tmp" "$current"
echo "raylib.sh: raylib $raylib_version on GLFW $glfw_version in $prefix"
