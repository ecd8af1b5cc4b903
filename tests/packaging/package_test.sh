#!/usr/bin/env bash
# The Debian package as a user gets it: built with cpack from the build folder, checked with
# lintian, installed with
# dpkg, its programs run from /usr/bin, its desktop entry and metainfo validated, and removed
# again without leaving a file behind. As root, and with no sarovend package installed already,
# it goes into this machine itself (so dpkg also checks that the declared dependencies are met);
# otherwise into a private root of its own.
#   package_test.sh BUILD_DIR
set -uo pipefail
build=$1
work=$(mktemp -d)
installed_here=false
cleanup() {
  $installed_here && dpkg --purge sarovend >/dev/null 2>&1
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; fail "cpack"; }
deb=$(ls "$work"/out/sarovend_*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || fail "cpack made no package"
version=$(grep -o 'project(Sarovend VERSION [0-9.]*' "$(dirname "$0")/../../CMakeLists.txt" | awk '{print $3}')
[ "$(dpkg-deb -f "$deb" Version)" = "$version-1" ] || fail "package version $(dpkg-deb -f "$deb" Version), project $version"
dpkg-deb -f "$deb" Depends | grep -q 'libqt6widgets6' || fail "no dependencies found from the shared libraries"
for font in fonts-hosny-amiri fonts-wqy-microhei fonts-liberation2; do
  dpkg-deb -f "$deb" Depends | grep -q "$font" || fail "the package does not depend on $font"
done
# The package checker finds no errors (its warnings are noted in the README).
lintian --fail-on error "$deb" >"$work/lintian.log" 2>&1 ||
  { cat "$work/lintian.log"; fail "lintian"; }

if [ "$(id -u)" -eq 0 ] && ! dpkg-query -W -f='${Status}' sarovend 2>/dev/null | grep -q installed; then
  root=
  dpkg_=(dpkg)
  installed_here=true
else
  root=$work/root
  mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
  : >"$root/var/lib/dpkg/status"
  # The private root has no other packages: the dependencies are not there to be checked.
  dpkg_=(dpkg --root="$root" --force-not-root --force-depends --force-script-chrootless --log=/dev/null)
fi
"${dpkg_[@]}" -i "$deb" >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log"; fail "dpkg -i"; }
files=$("${dpkg_[@]}" -L sarovend)

said=$("$root/usr/bin/sarovend" --version 2>&1)
[ "$said" = "sarovend $version" ] || fail "--version: $said"
said=$("$root/usr/bin/sarovend" --help 2>&1)
[[ "$said" == "Usage: sarovend "* ]] || fail "--help: $said"
for tool in sarovend-pack sarovend-mkdata sarovend-audio; do
  [ -x "$root/usr/bin/$tool" ] || fail "not installed: /usr/bin/$tool"
done
said=$("$root/usr/bin/sarovend-pack" 2>&1)
[[ "$said" == "usage: sarovend-pack "* ]] || fail "sarovend-pack does not run: $said"
[ -d "$root/usr/share/sarovend/data" ] || fail "no /usr/share/sarovend/data folder"
for f in /usr/share/doc/sarovend/copyright /usr/share/man/man1/sarovend.1.gz; do
  [ -f "$root$f" ] || fail "not installed: $f"
done
desktop-file-validate "$root/usr/share/applications/org.sarovend.Sarovend.desktop" || fail "desktop entry"
appstreamcli validate --no-net "$root/usr/share/metainfo/org.sarovend.Sarovend.metainfo.xml" >"$work/as.log" 2>&1 ||
  { cat "$work/as.log"; fail "metainfo"; }
grep -q "<release version=\"$version\"" "$root/usr/share/metainfo/org.sarovend.Sarovend.metainfo.xml" ||
  fail "the metainfo has no release $version"

"${dpkg_[@]}" --purge sarovend >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log"; fail "dpkg --purge"; }
installed_here=false
left=
while IFS= read -r f; do
  [ -z "$f" ] && continue
  # Folders that other packages share may stay; the package's own may not.
  if [ -d "$root$f" ] && [ ! -L "$root$f" ]; then
    case "$f" in /usr/share/sarovend* | /usr/share/doc/sarovend*) left+=" $f" ;; esac
  elif [ -e "$root$f" ] || [ -L "$root$f" ]; then
    left+=" $f"
  fi
done <<<"$files"
[ -z "$left" ] || fail "left behind after removal:$left"
echo "package $(basename "$deb") installed${root:+ into $root}, ran and was removed cleanly"
