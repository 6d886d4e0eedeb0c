# A private network namespace for the Wine runs and the demo; sourced.
# The tests and the demo bind port 80 on 127.0.0.2-5 (all of 127.0.0.0/8 is
# local once lo is up); each run gets loopback addresses of its own, so runs
# never meet. X still works inside: clients fall back from the abstract socket
# (per namespace) to the one in /tmp/.X11-unix (shared), so only a display
# reached over TCP stays outside.

# The unshare options that work here (-n, or -rn in a user namespace of our
# own); none: exits at once saying what is missing.
netns_unshare_options() {
  if unshare -n true 2>/dev/null; then
    :
  elif unshare -rn true 2>/dev/null; then
    echo -r
  else
    cat >&2 <<'EOF'
error: cannot make a private network namespace (the Wine tests and the demo bind
port 80 on 127.0.0.2-5 in one of their own). It needs one of:
  - root, or CAP_SYS_ADMIN (e.g. run with sudo);
  - unprivileged user namespaces: sysctl -w user.max_user_namespaces=15000
    (and on kernels that have it: sysctl -w kernel.unprivileged_userns_clone=1).
EOF
    exit 1
  fi
}

# True in a network namespace other than the machine's: one of ours (named by
# ORVEL_NETNS, "new" right after netns_reexec), or the caller's own `unshare -n`.
netns_private() {
  local self init
  self=$(readlink /proc/self/ns/net)
  [ "${ORVEL_NETNS:-}" = new ] || [ "${ORVEL_NETNS:-}" = "$self" ] && return 0
  init=$(readlink /proc/1/ns/net 2>/dev/null) || return 1
  [ "$self" != "$init" ]
}

netns_lo_up() {
  if ! ip link set lo up 2>/dev/null && ! ip -o link show lo | grep -q '[<,]UP[,>]'; then
    echo "error: loopback is down in this network namespace and cannot be brought up" >&2
    exit 1
  fi
  ORVEL_NETNS=$(readlink /proc/self/ns/net)
  export ORVEL_NETNS
}

# netns_reexec "$0" "$@": runs the calling script again in a private network
# namespace, unless it already is in one.
netns_reexec() {
  if netns_private; then
    netns_lo_up
    return 0
  fi
  local opts
  opts=$(netns_unshare_options) || exit 1
  export ORVEL_NETNS=new
  exec unshare $opts --net -- "$@"
}

# netns_hold <pid file>: starts a process that keeps a private network
# namespace (lo up) alive until it is killed; its PID goes into the file.
netns_hold() {
  local opts ready=$1.ready pid
  opts=$(netns_unshare_options) || exit 1
  rm -f "$ready"
  unshare $opts --net -- sh -c 'ip link set lo up && : >"$1" && exec sleep infinity' sh "$ready" \
    </dev/null >/dev/null 2>&1 &
  pid=$!
  for _ in $(seq 50); do [ -e "$ready" ] && break; sleep 0.1; done
  if [ ! -e "$ready" ]; then
    kill "$pid" 2>/dev/null
    echo "error: the network namespace holder did not start" >&2
    exit 1
  fi
  rm -f "$ready"
  echo "$pid" >"$1"
}

# netns_enter <pid> <command...>: runs a command in the namespace of that process.
netns_enter() {
  local pid=$1
  shift
  if [ "$(readlink "/proc/$pid/ns/user")" != "$(readlink /proc/self/ns/user)" ]; then
    exec nsenter -t "$pid" -U -n --preserve-credentials -- env ORVEL_NETNS="$(readlink "/proc/$pid/ns/net")" "$@"
  fi
  exec nsenter -t "$pid" -n -- env ORVEL_NETNS="$(readlink "/proc/$pid/ns/net")" "$@"
}
