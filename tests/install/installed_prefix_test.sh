#!/usr/bin/env bash
# Installs the build into a temporary prefix (DESTDIR) outside the build and source trees, as a
# package puts it under /usr, and checks what the desktop sees of it: the menu entry, the file
# types and their database, the icons, and the installed program itself, started on a project of
# another folder, running it unattended with its libraries and data taken from the prefix.
#
#   installed_prefix_test.sh BUILD_DIR SOURCE_DIR SHARED_LIBS(0|1) [PACKAGE.deb]
#
# With a Debian package the prefix is the package's content, unpacked, and its control fields
# are checked too.
set -uo pipefail
build=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
shared=$3
package=${4:+$(realpath "$4")}

work=$(mktemp -d /tmp/tamrie-install.XXXXXX)
trap 'rm -rf "$work"' EXIT
root=$work/root
prefix=$root/usr
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }
check() { local what=$1; shift; "$@" >"$work/out" 2>&1 || { fail "$what"; cat "$work/out"; }; }

if [ -n "$package" ]; then
  version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
  [ "$(basename "$package")" = "tamrie_${version}_$(dpkg --print-architecture).deb" ] ||
    fail "package file name $(basename "$package")"
  depends=$(dpkg-deb --field "$package" Depends)
  # Those opened by name on first use and the data packages by hand, the linked ones found.
  for p in libcurl4 libfluidsynth3 fonts-liberation fonts-dejavu-core qt6-translations-l10n \
      libqt6widgets6 libqt6multimedia6 libminizip1; do
    [[ ", $depends," == *", $p"[\ ,]* ]] || fail "the package does not depend on $p: $depends"
  done
  dpkg-deb -x "$package" "$root" || { echo "FAILED: dpkg-deb -x"; exit 1; }
elif ! DESTDIR=$root cmake --install "$build" --prefix /usr >"$work/install.log" 2>&1; then
  cat "$work/install.log"
  echo "FAILED: cmake --install"
  exit 1
fi

# What the program and the desktop need, where they look for it.
for f in bin/tamrie share/applications/tamrie.desktop share/mime/packages/tamrie.xml \
    share/tamrie/TAMRIE.w01 share/tamrie/TUTOR/TUTOR.TPR share/tamrie/TUTOR/TUTOR.S00 \
    share/tamrie/resources/help/index.html \
    share/icons/hicolor/{16x16,22x22,24x24,32x32,48x48,64x64,128x128,256x256}/apps/tamrie.png; do
  [ -f "$prefix/$f" ] || fail "not installed: $f"
done
check "desktop-file-validate" desktop-file-validate "$prefix/share/applications/tamrie.desktop"
grep -qx 'Exec=tamrie %f' "$prefix/share/applications/tamrie.desktop" || fail "the entry does not start 'tamrie %f'"
check "xmllint" xmllint --noout "$prefix/share/mime/packages/tamrie.xml"

# The installed executable finds its libraries from its own place, never from the build tree.
runpath=$(readelf -d "$prefix/bin/tamrie" | sed -n 's/.*(RUNPATH).*\[\(.*\)\]/\1/p;s/.*(RPATH).*\[\(.*\)\]/\1/p')
case "$runpath" in *"$build"*|*"$source"*) fail "the installed executable's search path names the build: $runpath" ;; esac
ldd "$prefix/bin/tamrie" >"$work/ldd" 2>&1
grep "not found" "$work/ldd" && fail "libraries not found"
if [ "$shared" = 1 ]; then
  [ "$runpath" = '$ORIGIN/../lib/tamrie' ] || fail "search path of the installed executable: '$runpath'"
  for lib in platform engine ui; do
    [ -f "$prefix/lib/tamrie/libtamrie_$lib.so" ] || fail "not installed: lib/tamrie/libtamrie_$lib.so"
    found=$(sed -n "s/^\s*libtamrie_$lib\.so => \(\S*\) .*/\1/p" "$work/ldd")
    [ -n "$found" ] && [ "$(realpath "$found")" = "$prefix/lib/tamrie/libtamrie_$lib.so" ] ||
      fail "libtamrie_$lib.so is taken from '$found', not from the prefix"
  done
else
  [ -z "$runpath" ] || fail "an executable with the layers inside has a search path: '$runpath'"
  [ ! -e "$prefix/lib" ] || fail "libraries installed beside an executable that holds them: $(ls -R "$prefix/lib")"
fi

# The types of the files a double click opens, from a database made only of the prefix's files
# (the system's own database and the user's are left out, so nothing else can answer).
check "update-mime-database" update-mime-database "$prefix/share/mime"
[ -f "$prefix/share/mime/mime.cache" ] || fail "update-mime-database wrote no mime.cache"
samples=$work/samples
mkdir -p "$samples" "$work/empty"
cp "$source/resources/TUTOR/TUTOR.TPR" "$samples/ZABAWA.TPR"
cp "$source/resources/TUTOR/TUTOR.TPR" "$samples/zabawa.tpr"
cp "$source/resources/TUTOR/TUTOR.S00" "$samples/ZABAWA.S00"
cp "$source/resources/TUTOR/TUTOR.S00" "$samples/zabawa.s42"
cp "$source/resources/TUTOR/TUTOR.S00" "$samples/ZABAWA.S9X"
python3 - "$samples" <<'PY'
import sys, zipfile
for name in ('PROJEKT.tzap', 'projekt.TZAP', 'inne.zip'):
    with zipfile.ZipFile(sys.argv[1] + '/' + name, 'w') as z:
        z.write(sys.argv[1] + '/ZABAWA.TPR', 'ZABAWA.TPR')
PY
content_type() {
  XDG_DATA_DIRS=$prefix/share XDG_DATA_HOME=$work/empty GIO_USE_VFS=local \
    gio info -a standard::content-type "$samples/$1" | sed -n 's/^ *standard::content-type: //p'
}
while read -r name expected; do
  got=$(content_type "$name")
  if [ "${expected#!}" != "$expected" ]; then
    case "$got" in application/x-tamrie-*) fail "$name is given Tamrie's type $got" ;; esac
  else
    [ "$got" = "$expected" ] || fail "$name: content type '$got', expected '$expected'"
  fi
done <<'CASES'
ZABAWA.TPR application/x-tamrie-program
zabawa.tpr application/x-tamrie-program
PROJEKT.tzap application/x-tamrie-project
projekt.TZAP application/x-tamrie-project
ZABAWA.S00 application/x-tamrie-scene
zabawa.s42 application/x-tamrie-scene
ZABAWA.S9X !
inne.zip !
CASES
# The database's own entries carry the Polish descriptions a file manager shows.
while read -r type comment; do
  grep -qF "<comment xml:lang=\"pl\">$comment</comment>" "$prefix/share/mime/application/$type.xml" ||
    fail "no Polish description '$comment' of $type"
done <<'CASES'
x-tamrie-program Program Tamrie
x-tamrie-project Spakowany projekt Tamrie
x-tamrie-scene Scena Tamrie
CASES

# The installed program, started from a third folder on the tutorial copied into a folder of its
# own, runs the project unattended to its end.
project=$work/klasa/TUTOR
mkdir -p "$project" "$work/home" "$work/share" "$work/elsewhere"
cp "$source/resources/TUTOR/TUTOR.TPR" "$source/resources/TUTOR/TUTOR.S00" "$project/"
run=(env QT_QPA_PLATFORM=offscreen HOME="$work/home" XDG_DATA_HOME="$work/share"
     "$prefix/bin/tamrie" "$project/TUTOR.TPR" /R /E "$work/err" "$work/stamp")
if command -v strace >/dev/null && strace -f -o /dev/null true 2>/dev/null; then
  # The leak check cannot work under a tracer; the other end-to-end runs keep it.
  run=(env ASAN_OPTIONS=detect_leaks=0 strace -f -qq -e trace=%file -o "$work/trace" "${run[@]}")
else
  echo "strace cannot trace here: the data folder is not checked"
fi
(cd "$work/elsewhere" && timeout 120 "${run[@]}") >"$work/run.log" 2>&1
status=$?
[ "$status" = 0 ] || { fail "the installed program ended with $status"; cat "$work/run.log"; }
[ -f "$work/stamp" ] || fail "the unattended run wrote no stamp"
[ -f "$work/err" ] && [ ! -s "$work/err" ] || fail "the unattended run reported: $(cat "$work/err" 2>/dev/null | iconv -f cp1250 -t utf-8)"
if [ -f "$work/trace" ]; then
  # Its program folder is the prefix's share/tamrie: the settings beside the program are looked
  # for there, and nothing is read from the build or the source tree.
  grep -q "\"$prefix/share/tamrie/TAMRIE.INI\"" "$work/trace" || fail "the program folder is not the prefix's share/tamrie"
  grep -E "\"($build|$source)/" "$work/trace" >"$work/leaks" && { fail "the installed program reads the build"; head "$work/leaks"; }
fi

[ "$failures" = 0 ] || { echo "$failures check(s) failed"; exit 1; }
echo "installed prefix checked"
