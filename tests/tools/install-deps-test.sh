#!/usr/bin/env bash
# The install script on a machine without npm: it must add Debian's Node.js and
# npm to what it installs and then install the page's library. A machine that has
# npm keeps it. When the lock file's packages are all there, npm is not asked
# (it would wait on a network that may not be there). Package tools are
# stand-ins that record what they are asked; the script runs in a copy of the
# repository's layout with a small lock file of its own.
set -euo pipefail
script="$1"
checker="$(dirname "$script")/../resources/mappage/lock-satisfied.mjs"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# modules: none, match (what the lock names) or differ (another version).
make_tree() { # folder, modules
    local tree="$1" page="$1/resources/mappage"
    mkdir -p "$tree/tools" "$page"
    cp "$script" "$tree/tools/install-deps.sh"
    cp "$checker" "$page/"
    cat >"$page/package-lock.json" <<'LOCK'
{"lockfileVersion": 3, "packages": {"": {"name": "page"},
 "node_modules/leaflet": {"version": "1.9.4"},
 "node_modules/fsevents": {"version": "2.3.3", "optional": true}}}
LOCK
    if [ "$2" != none ]; then
        mkdir -p "$page/node_modules/leaflet"
        local version=1.9.4
        [ "$2" = differ ] && version=1.9.3
        echo "{\"version\": \"$version\"}" >"$page/node_modules/leaflet/package.json"
    fi
}

run_case() { # name, has_npm, modules
    local name="$1" has_npm="$2" modules="${3:-none}" bin="$work/$1/bin" log="$work/$1/log"
    mkdir -p "$bin"
    : >"$log"
    make_tree "$work/$name/tree" "$modules"
    # Nothing installed yet, so every package is asked for.
    printf '#!/bin/sh\nexit 1\n' >"$bin/dpkg-query"
    cat >"$bin/apt-get" <<STUB
#!/bin/sh
echo "apt-get \$*" >>"$log"
case " \$* " in *" npm "*) printf '#!/bin/sh\\necho "npm \$*" >>"$log"\\n' >"$bin/npm"; chmod +x "$bin/npm";; esac
STUB
    printf '#!/bin/sh\necho "sudo $*" >>"%s"\n"$@"\n' "$log" >"$bin/sudo"
    if [ "$has_npm" = yes ]; then
        printf '#!/bin/sh\necho "npm $*" >>"%s"\n' "$log" >"$bin/npm"
    fi
    for tool in bash dirname cat grep id mkdir chmod; do
        ln -sf "$(command -v "$tool")" "$bin/$tool"
    done
    if [ "$has_npm" = yes ]; then
        ln -sf "$(command -v node)" "$bin/node"
    fi
    chmod +x "$bin"/*
    if ! PATH="$bin" bash "$work/$name/tree/tools/install-deps.sh" >"$work/$name/out" 2>&1; then
        echo "FAIL $name: the script stopped"; cat "$work/$name/out"; return 1
    fi
    local install
    install="$(grep 'apt-get install' "$log" || true)"
    if [ "$has_npm" = yes ]; then
        if echo "$install" | grep -qw npm; then echo "FAIL $name: npm reinstalled"; return 1; fi
    else
        for p in nodejs npm ca-certificates; do
            if ! echo "$install" | grep -qw "$p"; then echo "FAIL $name: $p not installed"; return 1; fi
        done
    fi
    if [ "$modules" = match ]; then
        if grep -q '^npm' "$log"; then echo "FAIL $name: npm asked though all is there"; return 1; fi
    elif ! grep -q '^npm ci' "$log"; then
        echo "FAIL $name: npm ci not run"; return 1
    fi
    echo "ok $name"
}

failed=0
cases=0
for c in "without-npm no" "with-npm yes" "all-there yes match" "other-version yes differ"; do
    cases=$((cases + 1))
    # shellcheck disable=SC2086
    run_case $c || failed=$((failed + 1))
done
echo "$((cases - failed)) passed, $failed failed"
[ "$failed" -eq 0 ]
