#!/usr/bin/env bash
# The install script on a machine without npm: it must add Debian's Node.js and
# npm to what it installs and then install the page's library. A machine that has
# npm keeps it. Package tools are stand-ins that record what they are asked.
set -euo pipefail
script="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

run_case() { # name, has_npm
    local name="$1" has_npm="$2" bin="$work/$1/bin" log="$work/$1/log"
    mkdir -p "$bin"
    : >"$log"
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
    chmod +x "$bin"/*
    if ! PATH="$bin" bash "$script" >"$work/$name/out" 2>&1; then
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
    if ! grep -q '^npm ci' "$log"; then echo "FAIL $name: npm ci not run"; return 1; fi
    echo "ok $name"
}

failed=0
run_case without-npm no || failed=$((failed + 1))
run_case with-npm yes || failed=$((failed + 1))
echo "$((2 - failed)) passed, $failed failed"
[ "$failed" -eq 0 ]
