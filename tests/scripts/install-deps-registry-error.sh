#!/usr/bin/env bash
# scripts/install-deps against a registry that answers every request with an HTTP error (a 503; a proxy's
# 407): the first package's failure stops the fetches of the others, and npm's reason is shown.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
server=
trap '[ -z "$server" ] || kill "$server" 2>/dev/null; rm -rf "$work"' EXIT

cat >"$work/registry.py" <<'PY'
import http.server, sys
status = int(sys.argv[1])
class Registry(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        with open(sys.argv[2], 'a') as log:
            log.write(self.path + '\n')
        self.send_response(status)
        self.send_header('Content-Length', '0')
        self.end_headers()
    def log_message(self, *args):
        pass
server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), Registry)
print(server.server_address[1], flush=True)
server.serve_forever()
PY

packages=$(grep -cv '^[[:space:]]*\(#\|$\)' "$root/scripts/postgres-versions")
for status in 503 407; do
  requests="$work/requests-$status"
  : >"$requests"
  coproc registry { exec python3 "$work/registry.py" "$status" "$requests"; }
  server=$registry_PID
  read -r port <&"${registry[0]}"
  rc=0
  # npm's own retries are left out, so that each package asks once.
  VEROTAN_PG_CACHE="$work/cache-$status" npm_config_registry="http://127.0.0.1:$port/" npm_config_fetch_retries=0 \
    npm_config_cache="$work/npm-cache" "$root/scripts/install-deps" >"$work/out" 2>&1 || rc=$?
  kill "$server"
  wait "$server" 2>/dev/null || true
  server=
  asked=$(wc -l <"$requests")
  if [ "$rc" != 1 ] || [ "$asked" != 1 ] || ! grep -q "E$status" "$work/out" ||
    [ "$(grep -c 'not fetched either' "$work/out")" != $((packages - 1)) ]; then
    echo "a registry answering $status: install-deps ended with $rc after $asked requests (expected 1 with status 1):" >&2
    cat "$work/out" >&2
    exit 1
  fi
done
echo "a registry answering 503 or 407: stopped after its first failure"
