# The private MariaDB in the folder "database" of the current folder, shared by all programs started there.
# Not a command. Its state is kept in locks, which a crash cannot leave stale:
#   turn.lock    held by the one script or program that is starting or stopping the server (descriptor 4)
#   users.lock   shared by all scripts whose program is running (descriptor 5)
#   server.lock  held by the server itself
# The program starts the server itself, in the same way, when it finds it dead while a script holds
# users.lock; server.pid names the one that runs. The caller sets $program.
# shellcheck shell=bash

server_is_running() {
    ! flock --nonblock database/server.lock true
}

server_failed() {
    tail -n 15 database/server.log >&2
    die "$1; see $PWD/database/server.log"
}

# Under another name until it is complete, so that an interrupted first start leaves nothing half made. Like
# each start of the server, it adds to the log and marks where its part begins.
create_private_data() {
    rm -rf database/data.new
    echo "$(date '+%Y-%m-%d %H:%M:%S') tabrel creates the database" >>database/server.log
    create_data_folder database/data.new &>>database/server.log || server_failed "cannot create the database"
    sync --file-system database/data.new
    mv database/data.new database/data
}

# A restore of the program's that had loaded and checked a new data folder, cut off while that took the
# place of the damaged one, which is set aside and never deleted.
finish_restore() {
    [[ -d database/data.restored ]] && ! server_is_running || return 0
    if [[ -d database/data ]]; then
        mv database/data "database/data-damaged-$(date +%Y-%m-%d-%H%M%S)"
    fi
    mv database/data.restored database/data
}

# The program knows how, since it starts the server again itself when it finds it dead.
launch_server() {
    "${program:?}" --start-server 4>&- 5>&- || [[ -n ${tell_in_program:-} ]] ||
        server_failed "the database server does not start"
}

await_private_server() {
    await_server database/mysql.sock server_is_running
}

# join_server COMMAND...: starts the server unless it is running, and runs COMMAND before any other script
# gets its turn. The caller ends with leave_server. With $tell_in_program set, a server that does not start
# on its data folder is left to the program, which tells the user why and offers the way out: COMMAND does
# not run then.
join_server() {
    exec 4>database/turn.lock 5>database/users.lock
    flock 4
    flock --shared 5
    finish_restore
    [[ -d database/data ]] || create_private_data
    if ! await_private_server; then
        server_is_running || launch_server
        if ! await_private_server; then
            [[ -n ${tell_in_program:-} ]] || server_failed "the database server does not start"
            tail -n 15 database/server.log >&2
            echo "tabrel: the database server does not start; the program tells why" >&2
            flock --unlock 4
            return 0
        fi
    fi
    "$@"
    flock --unlock 4
}

# The last one to leave stops the server, and waits until it has ended. An id of 0 or less would signal a
# whole group of processes, or all of them: a server.pid that names no single process is not used.
leave_server() {
    local server
    flock 4
    flock --unlock 5
    if flock --nonblock 5 && server_is_running; then
        server=$(<database/server.pid)
        [[ $server =~ ^[1-9][0-9]*$ ]] ||
            die "$PWD/database/server.pid names no process (\"$server\"); the database server is left running"
        kill -TERM "$server"
        flock database/server.lock true
    fi
}
