#!/usr/bin/env bash
# Makes the Debian package with scripts/package from this build folder, unpacks it into a
# temporary root and checks what a user gets: the installed programs answer --help and
# --version, the desktop entry, the metainfo and the package pass their validators, lintian
# finds no error, the manuals answer to --help, the dependencies are there.
# Usage: check-package.sh SOURCE_DIR BUILD_DIR VERSION. Exits 77 (skipped) without the tools.
set -uo pipefail
source_dir=$1 build=$2 version=$3

for tool in cpack dpkg-deb dpkg-shlibdeps lintian desktop-file-validate appstreamcli rsvg-convert man; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool is missing (scripts/test installs it)"
    exit 77
  fi
done

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

deb=$(KELVORA_BUILD_DIR="$build" "$source_dir/scripts/package" | tail -n 1)
[ -f "$deb" ] || { echo "FAIL: scripts/package made no package"; exit 1; }
[ "$(basename "$deb")" = "kelvora_${version}_amd64.deb" ] || fail "package is named $(basename "$deb")"

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root" || { echo "FAIL: dpkg-deb -x"; exit 1; }
bin=$root/usr/bin

# Without a display: the window program must answer before it needs one.
headless=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM)
for program in kelvora kelvora-cli kelvora-sandbox; do
  [ -x "$bin/$program" ] || { fail "$program is not in /usr/bin"; continue; }
  out=$("${headless[@]}" "$bin/$program" --version) || fail "$program --version exits $?"
  [ "$out" = "$program $version" ] || fail "$program --version says '$out'"
  help=$("${headless[@]}" "$bin/$program" --help) || fail "$program --help exits $?"
  grep -q "^Usage: $program" <<<"$help" || fail "$program --help has no usage line"
  grep -q "^Exit codes:" <<<"$help" || fail "$program --help lists no exit codes"
  "${headless[@]}" "$bin/$program" --no-such-option >/dev/null 2>&1
  rc=$?
  [ $rc -eq 2 ] || fail "$program --no-such-option exits $rc, not 2"
  # The installed manual names every option and command --help names.
  page=$root/usr/share/man/man1/$program.1.gz
  [ -f "$page" ] || { fail "no manual page $program.1.gz"; continue; }
  manual=$(MANWIDTH=200 man -l "$page" 2>/dev/null)
  grep -q "Kelvora $version" <<<"$manual" || fail "$program(1) does not carry version $version"
  while read -r word; do
    grep -qF -- "$word" <<<"$manual" || fail "$program(1) does not mention '$word' of --help"
  done < <(sed -n '/^Options:/,/^$/p;/^Commands:/,/^$/p' <<<"$help" | awk 'NF && !/:$/ {print $1}' | tr -d ,)
done

for f in usr/share/applications/org.kelvora.Kelvora.desktop usr/share/metainfo/org.kelvora.Kelvora.metainfo.xml \
  usr/share/icons/hicolor/scalable/apps/kelvora.svg usr/share/icons/hicolor/48x48/apps/kelvora.png \
  usr/share/doc/kelvora/copyright usr/share/doc/kelvora/changelog.gz usr/share/doc/kelvora/README.md; do
  [ -f "$root/$f" ] || fail "the package lacks /$f"
done
desktop-file-validate "$root/usr/share/applications/org.kelvora.Kelvora.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$root/usr/share/metainfo/org.kelvora.Kelvora.metainfo.xml" || fail "appstreamcli validate"
grep -q "^## $version " "$source_dir/CHANGELOG.md" || fail "CHANGELOG.md has no section for $version"

depends=$(dpkg-deb -f "$deb" Depends)
for d in libqt6core6 libssl3 fonts-noto-core qt6-translations-l10n p11-kit; do
  grep -q "$d" <<<"$depends" || fail "Depends lacks $d: $depends"
done
grep -q softhsm <<<"$depends" && fail "Depends names SoftHSM, which only the tests need"

# Lintian warns that it runs as root; only errors count.
lintian_out=$(lintian --fail-on error --tag-display-limit 0 "$deb" 2>&1)
rc=$?
echo "$lintian_out" | grep -v "running with root privileges"
[ $rc -eq 0 ] || fail "lintian reports errors"

[ $failures -eq 0 ] && echo "package $(basename "$deb") checked" && exit 0
exit 1
