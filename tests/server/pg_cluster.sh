#!/usr/bin/env bash
# Starts or stops the throwaway PostgreSQL cluster of the server tests:
#   pg_cluster.sh start|stop STATE_DIR
# The cluster lives in a temporary folder, listens on a Unix socket only, and
# trusts local connections. On start, STATE_DIR/url receives its address; when
# it cannot start, no url is written and the tests say loudly that they skip
# the PostgreSQL back-end. initdb refuses root, so as root the cluster runs as
# the "postgres" user (or "nobody").
set -uo pipefail
action=${1:?start or stop}
state=${2:?state folder}
mkdir -p "$state"

as_owner() {
  if [ "$(id -u)" -eq 0 ]; then
    (cd "$home" && runuser -u "$owner" -- "$@")
  else
    (cd "$home" && "$@")
  fi
}

if [ "$action" = stop ]; then
  [ -f "$state/home" ] || exit 0
  home=$(cat "$state/home")
  owner=$(stat -c %U "$home" 2>/dev/null || echo postgres)
  bindir=$(cat "$state/bindir" 2>/dev/null || true)
  if [ -n "$bindir" ] && [ -d "$home/data" ]; then
    as_owner "$bindir/pg_ctl" -D "$home/data" -m immediate -w stop >/dev/null 2>&1 || true
  fi
  case "$home" in /tmp/zorvic-pg.*) rm -rf "$home" ;; esac
  rm -f "$state/home" "$state/url" "$state/bindir"
  exit 0
fi

rm -f "$state/url"
loud() {
  echo "!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!"
  echo "!!! PostgreSQL cluster NOT started: $1"
  echo "!!! The server tests will SKIP the PostgreSQL back-end."
  echo "!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!"
  exit 0
}
bindir=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1)
[ -n "$bindir" ] && [ -x "$bindir/initdb" ] || loud "initdb not found (install postgresql: scripts/setup)"
home=$(mktemp -d /tmp/zorvic-pg.XXXXXX)
owner=$(id -un)
if [ "$(id -u)" -eq 0 ]; then
  owner=postgres
  id -u postgres >/dev/null 2>&1 || owner=nobody
  chown "$owner" "$home"
fi
chmod 700 "$home"
echo "$home" >"$state/home"
echo "$bindir" >"$state/bindir"
as_owner "$bindir/initdb" -D "$home/data" -U zorvic --auth=trust -E UTF8 --no-sync >"$home/initdb.log" 2>&1 ||
  { cat "$home/initdb.log"; loud "initdb failed"; }
as_owner "$bindir/pg_ctl" -D "$home/data" -l "$home/server.log" -w -t 120 \
  -o "-k $home -c listen_addresses= -c fsync=off -c synchronous_commit=off -c max_connections=400" start >/dev/null ||
  { cat "$home/server.log"; loud "pg_ctl start failed"; }
echo "postgresql://zorvic@/postgres?host=$home" >"$state/url"
echo "PostgreSQL cluster running on $home"
