#!/usr/bin/env bash
# The local stack: a private MariaDB and the web service (later the messaging stand-in) in a folder
# under the checkout. Usage: stack.sh start | stop | print | status | church-account CHURCH
#   start  makes the stack on first use (free loopback ports, chosen once and kept; accounts with
#          fresh passwords; schema and demo churches loaded), starts what is not running, prints.
#   stop   stops what runs.  print  prints the addresses as KEY=value lines.
#   church-account CHURCH  gives that church's database account a fresh password and prints the
#          [database] section of its installation file.
# The folder is $ORVELA_STACK_DIR, by default <checkout>/.stack.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
stack=${ORVELA_STACK_DIR:-$root/.stack}
db_dir=$stack/mariadb
cnf=$db_dir/my.cnf
settings=$stack/orvela.ini
svc_dir=$stack/service
sms_dir=$stack/sms
build=${ORVELA_BUILD_DIR:-$root/build}

log() { echo "[stack] $*" >&2; }

free_port() {
  python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1]); s.close()'
}

socket_path() {
  # A Unix socket path must stay under 108 characters; a deep checkout falls back to /tmp.
  local candidate=$db_dir/mysqld.sock
  if (( ${#candidate} < 100 )); then echo "$candidate"
  else echo "/tmp/orvela-$(echo -n "$stack" | md5sum | cut -c1-12).sock"; fi
}

ini_value() {  # ini_value FILE SECTION KEY
  awk -F= -v s="[$2]" -v k="$3" 'tolower($0)==tolower(s){inside=1; next} /^\[/{inside=0} inside && tolower($1)==tolower(k){sub(/^[^=]*=/, ""); sub(/\r$/, ""); print; exit}' "$1"
}

db_running() {
  [[ -f $cnf ]] && mariadb-admin --defaults-file="$cnf" --connect-timeout=2 ping >/dev/null 2>&1
}

admin_sql() { mariadb --defaults-file="$cnf" --show-warnings --batch "$@"; }

load_sql() {  # load_sql DB FILE: loads a file of service/db, placeholders filled; fails on warnings
  local db=$1 file=$2 out
  out=$(sed -e "s|@DB@|$db|g" -e "s|@UPDATE_STORE_URL@|${ORVELA_UPDATE_STORE_URL:-https://127.0.0.1/store/}|g" \
        "$root/service/db/$file" | admin_sql "$db" 2>&1) || { echo "$out" >&2; return 1; }
  if [[ -n "$out" ]]; then echo "$out" >&2; log "$file printed warnings"; return 1; fi
}

make_database() {
  log "making the private MariaDB in $db_dir"
  mkdir -p "$db_dir/data" "$db_dir/tmp"
  local port sock
  port=$(free_port)
  sock=$(socket_path)
  cat > "$cnf" <<CNF
[mysqld]
user=root
datadir=$db_dir/data
tmpdir=$db_dir/tmp
socket=$sock
pid-file=$db_dir/mysqld.pid
log-error=$db_dir/error.log
port=$port
bind-address=127.0.0.1
skip-name-resolve
lower_case_table_names=1
character-set-server=utf8mb4
collation-server=utf8mb4_unicode_ci
sql_mode=STRICT_TRANS_TABLES,NO_ZERO_DATE,NO_ZERO_IN_DATE,ERROR_FOR_DIVISION_BY_ZERO,NO_ENGINE_SUBSTITUTION
innodb_buffer_pool_size=256M
innodb_flush_log_at_trx_commit=2
max_connections=400
[client]
user=root
socket=$sock
default-character-set=utf8mb4
CNF
  mariadb-install-db --defaults-file="$cnf" --auth-root-authentication-method=socket >"$db_dir/install.log" 2>&1 \
    || { cat "$db_dir/install.log" >&2; return 1; }
}

start_database() {
  db_running && return 0
  [[ -f $cnf ]] || make_database
  log "starting MariaDB"
  (setsid mariadbd --defaults-file="$cnf" >/dev/null 2>&1 &)
  for _ in $(seq 1 120); do
    db_running && return 0
    sleep 0.25
  done
  log "MariaDB did not start; see $db_dir/error.log"
  tail -n 20 "$db_dir/error.log" >&2 || true
  return 1
}

make_accounts_and_data() {
  [[ -f $settings ]] && return 0
  log "creating accounts, the schema and the demo churches"
  local port sock service_pw admin_pw
  port=$(ini_value "$cnf" mysqld port)
  sock=$(ini_value "$cnf" mysqld socket)
  service_pw=$(openssl rand -hex 16); admin_pw=$(openssl rand -hex 16)
  admin_sql <<SQL
CREATE OR REPLACE USER 'orvela_admin'@'localhost' IDENTIFIED BY '$admin_pw';
CREATE OR REPLACE USER 'orvela_admin'@'127.0.0.1' IDENTIFIED BY '$admin_pw';
GRANT ALL PRIVILEGES ON *.* TO 'orvela_admin'@'localhost', 'orvela_admin'@'127.0.0.1' WITH GRANT OPTION;
CREATE OR REPLACE USER 'orvela_service'@'localhost' IDENTIFIED BY '$service_pw';
CREATE OR REPLACE USER 'orvela_service'@'127.0.0.1' IDENTIFIED BY '$service_pw';
CREATE DATABASE db_orvela CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci;
SQL
  for f in schema.sql common.sql zipcode-us.sql demo.sql service-grants.sql; do
    [[ -f $root/service/db/$f ]] && load_sql db_orvela "$f"
  done
  umask 077
  cat > "$stack/admin.ini" <<INI
[database]
host=127.0.0.1
port=$port
socket=$sock
name=db_orvela
user=orvela_admin
password=$admin_pw
INI
  cat > "$stack/service-db.ini" <<INI
[database]
host=127.0.0.1
port=$port
socket=$sock
name=db_orvela
user=orvela_service
password=$service_pw
INI
  # Written last: its presence means the stack's data is complete. The database account is the demo
  # church's own, filled in once the migrations have made the church accounts.
  cat > "$settings.tmp" <<INI
; Installation settings of the local stack, read by every program (ORVELA_SETTINGS points here).
[database]
host=127.0.0.1
port=$port
socket=$sock
name=db_orvela_church
user=
password=

[membership]
account_key=pine_ring_oval
home_page=https://www.example.org/
bible_site=https://www.bskorea.or.kr/
product_site=https://www.example.org/
support_mail=support@example.org
demo_church=demo_7351
INI
  mv "$settings.tmp" "$settings"
}

# Brings an existing database to the current schema; every file is safe to run again, so they all
# run at every start, in name order, before any program connects.
run_migrations() {
  local f
  for f in "$root"/service/db/migrations/*.sql; do
    [[ -f $f ]] || continue
    load_sql db_orvela "migrations/$(basename "$f")" || { log "migration $(basename "$f") failed"; return 1; }
  done
}

# The [database] lines of one church's installation: its own account, given a fresh password.
church_installation() {  # church_installation CHURCH
  local church=$1 password account
  [[ $church =~ ^[A-Za-z0-9_.-]+$ ]] || { log "not a church code: $church"; return 1; }
  password=$(openssl rand -hex 24)
  account=$(admin_sql --skip-column-names db_orvela -e "CALL make_church_account('$church', '$password')") || return 1
  [[ -n $account ]] || return 1
  printf 'name=db_orvela_church\nuser=%s\npassword=%s\n' "$account" "$password"
}

# The stack's own installation is the demo church's: a stack made before church accounts (or made
# just now) gets the demo church's account in place of the shared one.
demo_installation_account() {
  local user church lines
  user=$(ini_value "$settings" database user)
  [[ -n $user && $user != orvela_desktop ]] && return 0
  church=$(ini_value "$settings" membership demo_church)
  log "giving the stack's installation the database account of $church"
  lines=$(church_installation "$church") || { log "the account of $church could not be made"; return 1; }
  awk -v lines="$lines" '
    BEGIN { n = split(lines, l, "\n"); for (i = 1; i <= n; i++) { k = l[i]; sub(/=.*/, "", k); v[k] = l[i] } }
    /^\[/ { inside = (tolower($0) == "[database]") }
    inside { k = $0; sub(/=.*/, "", k); if (k in v) { print v[k]; next } }
    { print }' "$settings" > "$settings.tmp"
  chmod 600 "$settings.tmp"
  mv "$settings.tmp" "$settings"
}

make_certificates() {
  [[ -f $svc_dir/service.crt ]] && return 0
  log "making the local certificate authority and the service certificate"
  mkdir -p "$svc_dir"
  (umask 077
   openssl req -x509 -newkey rsa:2048 -nodes -days 3650 -subj "/CN=Orvela local stack CA" \
     -keyout "$svc_dir/ca.key" -out "$svc_dir/ca.crt" >/dev/null 2>&1
   openssl req -newkey rsa:2048 -nodes -subj "/CN=127.0.0.1" \
     -keyout "$svc_dir/service.key" -out "$svc_dir/service.csr" >/dev/null 2>&1
   printf 'subjectAltName=IP:127.0.0.1,DNS:localhost\nbasicConstraints=CA:FALSE\n' > "$svc_dir/ext.cnf"
   openssl x509 -req -in "$svc_dir/service.csr" -CA "$svc_dir/ca.crt" -CAkey "$svc_dir/ca.key" -CAcreateserial \
     -days 825 -extfile "$svc_dir/ext.cnf" -out "$svc_dir/service.crt" >/dev/null 2>&1)
}

service_running() {
  [[ -f $svc_dir/service.pid ]] && kill -0 "$(cat "$svc_dir/service.pid")" 2>/dev/null
}

start_service() {
  [[ ${ORVELA_STACK_SERVICE:-1} == 0 ]] && return 0
  local binary=$build/service/orvela-service
  if [[ ! -x $binary ]]; then log "the web service is not built ($binary); not started"; return 0; fi
  service_running && return 0
  make_certificates
  mkdir -p "$svc_dir/photos" "$svc_dir/store"
  if [[ ! -f $svc_dir/service.ini ]]; then
    local port; port=$(free_port)
    umask 077
    { cat "$stack/service-db.ini"; cat <<INI
[service]
address=127.0.0.1
port=$port
certificate=$svc_dir/service.crt
private_key=$svc_dir/service.key
photo_root=$svc_dir/photos
store_root=$svc_dir/store
public_base=https://127.0.0.1:$port/orvelacloudus/
demo_church=demo_7351
INI
    } > "$svc_dir/service.ini"
    umask 022
    { printf '\n[service]\nhost=127.0.0.1:%s\nurl=https://127.0.0.1:%s/orvelacloudus/\nca=%s\n' \
        "$port" "$port" "$svc_dir/ca.crt"; } >> "$settings"
  fi
  log "starting the web service"
  (ORVELA_SERVICE_SETTINGS=$svc_dir/service.ini setsid "$binary" >>"$svc_dir/service.log" 2>&1 &
   echo $! > "$svc_dir/service.pid")
  local port; port=$(ini_value "$svc_dir/service.ini" service port)
  for _ in $(seq 1 80); do
    if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then return 0; fi
    service_running || break
    sleep 0.25
  done
  log "the web service did not start; see $svc_dir/service.log"
  tail -n 20 "$svc_dir/service.log" >&2 || true
  return 1
}

sms_running() {
  [[ -f $sms_dir/standin.pid ]] && kill -0 "$(cat "$sms_dir/standin.pid")" 2>/dev/null
}

# The messaging stand-in answers the message sender in place of the outside messaging service.
start_sms_standin() {
  [[ ${ORVELA_STACK_SERVICE:-1} == 0 ]] && return 0
  local binary=$build/messaging/orvela-sms-standin
  if [[ ! -x $binary ]]; then log "the messaging stand-in is not built ($binary); not started"; return 0; fi
  sms_running && return 0
  mkdir -p "$sms_dir"
  if [[ ! -f $sms_dir/standin.ini ]]; then
    local port; port=$(free_port)
    (umask 077
     printf '[standin]\nport=%s\n[accounts]\nACdemo00000000000000000000000000=demo-token-not-a-real-secret\n' "$port" \
       > "$sms_dir/standin.ini")
    printf '\n[sms]\nurl=http://127.0.0.1:%s\n' "$port" >> "$settings"
  fi
  log "starting the messaging stand-in"
  (setsid "$binary" "$sms_dir/standin.ini" >>"$sms_dir/standin.log" 2>&1 & echo $! > "$sms_dir/standin.pid")
  local port; port=$(ini_value "$sms_dir/standin.ini" standin port)
  for _ in $(seq 1 40); do
    if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then return 0; fi
    sms_running || break
    sleep 0.25
  done
  log "the messaging stand-in did not start; see $sms_dir/standin.log"
  return 1
}

print_addresses() {
  cat <<OUT
DB_HOST=$(ini_value "$settings" database host)
DB_PORT=$(ini_value "$settings" database port)
DB_SOCKET=$(ini_value "$settings" database socket)
DB_NAME=$(ini_value "$settings" database name)
DB_USER=$(ini_value "$settings" database user)
DB_PASSWORD=$(ini_value "$settings" database password)
OUT
  if [[ -f $svc_dir/service.ini ]]; then
    echo "SERVICE_URL=$(ini_value "$settings" service url)"
    echo "SERVICE_CA=$(ini_value "$settings" service ca)"
  fi
  [[ -f $sms_dir/standin.ini ]] && echo "SMS_URL=$(ini_value "$settings" sms url)"
  echo "ORVELA_SETTINGS=$settings"
}

stop_all() {
  if sms_running; then
    log "stopping the messaging stand-in"
    kill "$(cat "$sms_dir/standin.pid")" 2>/dev/null || true
  fi
  if service_running; then
    log "stopping the web service"
    kill "$(cat "$svc_dir/service.pid")" 2>/dev/null || true
    for _ in $(seq 1 40); do service_running || break; sleep 0.25; done
    service_running && kill -9 "$(cat "$svc_dir/service.pid")" 2>/dev/null || true
  fi
  if db_running; then
    log "stopping MariaDB"
    mariadb-admin --defaults-file="$cnf" shutdown >/dev/null 2>&1 || true
  fi
  if [[ -f $db_dir/mysqld.pid ]]; then
    local pid; pid=$(cat "$db_dir/mysqld.pid" 2>/dev/null || true)
    for _ in $(seq 1 80); do
      [[ -n $pid ]] && kill -0 "$pid" 2>/dev/null || break
      sleep 0.25
    done
  fi
}

case "${1:-start}" in
  start)
    mkdir -p "$stack"
    start_database
    make_accounts_and_data
    run_migrations
    demo_installation_account
    start_service
    start_sms_standin
    if [[ ${ORVELA_STACK_SERVICE:-1} != 0 ]]; then
      ORVELA_STACK_DIR=$stack ORVELA_BUILD_DIR=$build "$root/scripts/install-programs.sh" >&2
    fi
    print_addresses ;;
  stop) stop_all ;;
  print) print_addresses ;;
  church-account)
    [[ -n ${2:-} ]] || { echo "usage: $0 church-account CHURCH" >&2; exit 2; }
    start_database
    echo "[database]"
    echo "host=$(ini_value "$settings" database host)"
    echo "port=$(ini_value "$settings" database port)"
    church_installation "$2" ;;
  status) if db_running; then echo running; else echo stopped; exit 1; fi ;;
  *) echo "usage: $0 start|stop|print|status|church-account CHURCH" >&2; exit 2 ;;
esac
