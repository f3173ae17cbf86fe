#!/usr/bin/env bash
# The install side of the local stack: a user-writable installation of the desktop programs that
# keeps itself up to date from the stack's update store, as a church office's installation does.
#   install-programs.sh
#     - makes the stack's release key once (.stack/release/release.key, owner-only; never committed)
#       and gives its public half to the programs as [update] public_key in orvela.ini;
#     - points [update] lookup_endpoint at the web service and the store address (CodeList 502) at
#       the service's /update/;
#     - publishes the current build into the store (signed lists Update.txt and UpdateQJV.txt);
#     - on first use copies the published programs into .stack/install/membership and
#       .stack/install/finance; later runs leave them alone: they update themselves.
# Needs the stack started (scripts/stack.sh start) and the build done (scripts/build.sh).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
stack=${ORVELA_STACK_DIR:-$root/.stack}
build=${ORVELA_BUILD_DIR:-$root/build}
settings=$stack/orvela.ini
svc_dir=$stack/service
release_dir=$stack/release
install_dir=$stack/install
release_tool=$build/update/orvela-release

log() { echo "[install] $*" >&2; }

ini_value() {  # ini_value FILE SECTION KEY
  awk -F= -v s="[$2]" -v k="$3" 'tolower($0)==tolower(s){inside=1; next} /^\[/{inside=0} inside && tolower($1)==tolower(k){sub(/^[^=]*=/, ""); sub(/\r$/, ""); print; exit}' "$1"
}

[[ -x $release_tool ]] || { log "the release tool is not built ($release_tool); nothing installed"; exit 0; }
[[ -f $settings && -f $svc_dir/service.ini ]] || { log "the stack is not started; run scripts/stack.sh start first"; exit 1; }

# The release key: made once per stack, the secret half never leaves .stack/release.
mkdir -p "$release_dir"
chmod 700 "$release_dir"
if [[ ! -f $release_dir/release.key ]]; then
  log "making the stack's release key"
  "$release_tool" keygen "$release_dir/release.key" > "$release_dir/release.pub"
fi
public_key=$(cat "$release_dir/release.pub")
service_url=$(ini_value "$settings" service url)
if [[ -z $(ini_value "$settings" update public_key) ]]; then
  printf '\n[update]\nlookup_endpoint=%s\npublic_key=%s\n' "$service_url" "$public_key" >> "$settings"
fi

# The lookup answers the store address kept in the shared code-list row 502.
port=$(ini_value "$svc_dir/service.ini" service port)
store_url="https://127.0.0.1:$port/update/"
mariadb --defaults-file="$stack/mariadb/my.cnf" db_orvela \
  -e "UPDATE CodeList SET CodeSValue = '$store_url' WHERE churchcode = 'common' AND CodeID = 502"

store=$(ini_value "$svc_dir/service.ini" service store_root)
version=${ORVELA_RELEASE_VERSION:-1.0.0}  # the same for every build: only changed content counts as new

publish() {  # publish CODE FOLDER FILE...: the files that exist are copied into FOLDER and published
  local code=$1 folder=$2; shift 2
  rm -rf "$folder"; mkdir -p "$folder"
  local file
  for file in "$@"; do
    [[ -f $file ]] && cp -p "$file" "$folder/"
  done
  if [[ -z $(ls -A "$folder") ]]; then log "nothing of $code is built; not published"; return 0; fi
  "$release_tool" publish --product "$code" --from "$folder" --store "$store" \
    --key "$release_dir/release.key" --version "$version" >&2
}

find_program() { find "$build" -type f -name "$1" -perm -u+x 2>/dev/null | head -n 1; }

membership_program=$(find_program tamriskorbit)
membership_build=$(dirname "${membership_program:-.}")
# The message sender goes with the membership client too: the client offers it on the desktop
# from its own folder, as an office's installation of all the programs does. The help page travels
# with the client through the store; the map page lies in a folder of its own, which the store's
# flat file list cannot hold, so it is copied into the installation below.
publish KZQ "$release_dir/KZQ" "$membership_program" "$(find_program tamrisksms)" \
  "$(find_program updateKZQus)" "$root/update/release/readme_KZQ.txt" "$membership_build/orvelahelp.html"
publish QJV "$release_dir/QJV" "$(find_program TamriskContri)" "$(find_program tamrisksms)" \
  "$(find_program UpdateQJVus)" "$root/update/release/readme_QJV.txt"

first_install() {  # first_install FOLDER CODE LIST: copies the published files and their list once
  local folder=$1 code=$2 list=$3
  [[ -f $folder/$list || ! -f $store/$list ]] && return 0
  log "installing $code into $folder"
  mkdir -p "$folder"
  cp -p "$release_dir/$code"/* "$folder/"
  cp "$store/$list" "$folder/$list"
}
first_install "$install_dir/membership" KZQ Update.txt
first_install "$install_dir/finance" QJV UpdateQJV.txt
if [[ -d $install_dir/membership && -f $membership_build/GoogleMapSwf/GoogleMaps.html ]]; then
  mkdir -p "$install_dir/membership/GoogleMapSwf"
  cp -p "$membership_build/GoogleMapSwf/GoogleMaps.html" "$install_dir/membership/GoogleMapSwf/"
fi
echo "INSTALL_DIR=$install_dir"
