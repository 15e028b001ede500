#!/bin/bash
# Packs what Kadro did into one ZIP for a problem report: the log folder, the settings and store files,
# the versions of the parts involved and the system's release. Account sessions, tokens and keys are
# never taken: only the files named below are copied, and none of them holds a secret.
#
#   collect_diagnostics.sh --output <folder>
#
# Prints "Created: <archive>" and exits 0; on failure prints a message and exits with another status.
set -uo pipefail

output=""
while [ $# -gt 0 ]; do
  case "$1" in
    --output) [ $# -ge 2 ] || { echo "The option --output needs a folder."; exit 2; }; output="$2"; shift 2 ;;
    *) echo "Unknown argument: $1"; exit 2 ;;
  esac
done
[ -n "$output" ] || { echo "Usage: collect_diagnostics.sh --output <folder>"; exit 2; }
[ -d "$output" ] && [ -w "$output" ] || { echo "Cannot write into the folder \"$output\"."; exit 3; }
output=$(cd "$output" && pwd -P) || { echo "Cannot open the folder \"$output\"."; exit 3; }
command -v bsdtar >/dev/null || { echo "The archiving tool bsdtar is not installed."; exit 4; }

data="${XDG_DATA_HOME:-}"
case "$data" in /*) ;; *) data="${HOME:-}/.local/share" ;; esac
product="$data/com.kadro.Kadro2"

name="Kadro-Diagnostics-$(date -u +%Y%m%d-%H%M%S)"
staging=$(mktemp -d) || { echo "Cannot make a temporary folder."; exit 5; }
trap 'rm -rf "$staging"' EXIT
top="$staging/$name"
mkdir -p "$top/Logs" "$top/Settings"

# Logs, as the log file sink writes them.
if [ -d "$product/Logs" ]; then
  find "$product/Logs" -maxdepth 1 -type f -name 'kadro.log*' -exec cp -p {} "$top/Logs/" \;
fi

# Settings and stores: versioned JSON files and preference files of the product folder and its Panel
# folder. Anything else there (and the account's session folder outside it) stays out.
copy_settings() {
  local folder="$1" target="$2" file
  [ -d "$folder" ] || return 0
  mkdir -p "$target"
  for file in "$folder"/*-v[0-9].json "$folder"/recentAafs.json "$folder"/sessionData.json \
              "$folder"/*.defaults.json; do
    [ -f "$file" ] && [ ! -L "$file" ] && cp -p "$file" "$target/"
  done
  return 0
}
copy_settings "$product" "$top/Settings"
copy_settings "$product/Panel" "$top/Settings/Panel"

{
  echo "Collected: $(date -u +%Y-%m-%dT%H:%M:%SZ)"
  echo "Kernel: $(uname -srmo 2>/dev/null)"
  echo "Shell: bash $BASH_VERSION"
  for tool in ffmpeg ffprobe bsdtar; do
    if command -v "$tool" >/dev/null; then echo "$tool: $("$tool" -version 2>/dev/null | head -n 1)"; fi
  done
  if command -v dpkg-query >/dev/null; then
    dpkg-query -W -f='${Package} ${Version}\n' libqt6core6 libqt6webenginecore6 2>/dev/null
  fi
  # Installed helpers: their bundle versions.
  find "$product" -maxdepth 4 -name Info.plist -not -path '*/PanelSession/*' 2>/dev/null |
    while read -r plist; do
      echo "$plist:"
      grep -A1 -E '<key>CFBundle(ShortVersionString|Version|Identifier)</key>' "$plist" |
        sed -n 's:.*<string>\(.*\)</string>.*:  \1:p'
    done
} > "$top/versions.txt" 2>&1
[ -r /etc/os-release ] && cp /etc/os-release "$top/os-release"

archive="$output/$name.zip"
if ! bsdtar --format zip -cf "$archive.partial" -C "$staging" -- "$name" 2>"$staging/error.txt"; then
  echo "Could not write the diagnostics archive: $(cat "$staging/error.txt")"
  rm -f "$archive.partial"
  exit 6
fi
mv -f "$archive.partial" "$archive" || { echo "Could not save the diagnostics archive in \"$output\"."; exit 6; }
echo "Created: $archive"
