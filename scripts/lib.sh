# Shared by the scripts in this folder; not a command.
# shellcheck shell=bash

set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
PATH=$PATH:/usr/sbin

die() {
    echo "tabrel: $*" >&2
    exit 1
}

# install_packages GROUP...: installs what is missing of those groups of packages.txt.
install_packages() {
    local package missing=() sudo=()
    while read -r package; do
        [[ $(dpkg-query -W -f '${db:Status-Status}' "$package" 2>/dev/null) == installed ]] || missing+=("$package")
    done < <(awk -v groups=" $* " '
        /^# \[.*\]$/ { wanted = index(groups, " " substr($2, 2, length($2) - 2) " ") }
        wanted && NF && !/^#/ { print $1 }' "$root/packages.txt")
    ((${#missing[@]})) || return 0

    echo "Installing ${missing[*]}" >&2
    ((EUID == 0)) || sudo=(sudo)
    "${sudo[@]}" apt-get update -qq >&2 || true # one unreachable source need not stop the installation
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
        "${missing[@]}" >&2 || die "cannot install ${missing[*]}"
}

# One compiler for each processor, as far as the memory allows.
build_jobs() {
    awk -v cores="$(nproc)" '/^MemAvailable/ { n = int($2 / 800000); print (n < 1 ? 1 : n < cores ? n : cores) }' \
        /proc/meminfo
}

# build PRESET TARGET [CMAKE_OPTION...]: configures if there are options or no build folder yet, then
# builds. Several starts take turns.
build() (
    local preset=$1 target=$2
    shift 2
    cd "$root"
    mkdir -p "build/$preset"
    exec 9<"build/$preset"
    flock 9
    if (($#)) || [[ ! -f build/$preset/build.ninja ]]; then
        cmake --preset "$preset" --log-level=WARNING "$@" >/dev/null
    fi
    cmake --build "build/$preset" --target "$target" --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(build_jobs)}" >&2
)

# create_data_folder FOLDER [SERVER_OPTION...]: the server's own tables, with a root that needs no
# password. Only the owner of the socket's folder can reach it.
create_data_folder() (
    local folder=$1
    shift
    mkdir -p "$folder"
    # The tool splits paths at blanks, so it gets a plain name for the folder.
    exec 7<"$folder"
    TMPDIR=/proc/self/fd/7 mariadb-install-db --no-defaults --datadir=/proc/self/fd/7/ --skip-test-db --skip-name-resolve \
        --auth-root-authentication-method=normal "$@"
)

# await_server SOCKET COMMAND...: waits, for at most five minutes, until the server answers. Fails as soon
# as COMMAND, which tells whether it is still running, does.
await_server() {
    local socket=$1 deadline=$((SECONDS + 300))
    shift
    until mariadb --no-defaults --socket="$socket" --user=root --execute='select 1' &>/dev/null; do
        "$@" 2>/dev/null && ((SECONDS < deadline)) || return 1
        sleep 0.05
    done
}

# Starts a MariaDB without durability for this script's lifetime, and exports $TABREL_TEST_SOCKET.
start_throwaway_server() {
    local parent=/tmp
    local options=(--innodb-flush-log-at-trx-commit=0 --innodb-doublewrite=0 --innodb-file-per-table=0
        --innodb-flush-method=nosync --innodb-use-native-aio=0 --innodb-log-file-size=64M)
    if [[ -w /dev/shm ]] && (($(df --output=avail -k /dev/shm | tail -1) > 2000000)); then
        parent=/dev/shm
    fi
    throwaway_folder=$(mktemp -d "$parent/tabrel-db.XXXXXX")
    trap stop_throwaway_server EXIT
    export TABREL_TEST_SOCKET=$throwaway_folder/mysql.sock

    local log=$throwaway_folder/server.log
    create_data_folder "$throwaway_folder/data" "${options[@]}" &>"$log" || die "$(cat "$log")"
    mariadbd --no-defaults --user="$(id -un)" --datadir="$throwaway_folder/data" --socket="$TABREL_TEST_SOCKET" \
        --tmpdir="$throwaway_folder" --skip-networking --innodb-buffer-pool-size=512M --max-connections=500 \
        "${options[@]}" &>>"$log" &
    throwaway_pid=$!
    await_server "$TABREL_TEST_SOCKET" kill -0 "$throwaway_pid" || die "$(cat "$log")"
}

stop_throwaway_server() {
    if [[ -n ${throwaway_pid:-} ]]; then
        { kill -KILL "$throwaway_pid" && wait "$throwaway_pid"; } 2>/dev/null || true
    fi
    rm -rf "$throwaway_folder"
}
