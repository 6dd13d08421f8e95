# Installing and building, shared by scripts/test and scripts/run; sourced, not run.
# After `dravnel_build [--sanitize address|thread] [targets...]` (from the repository root):
# the Debian packages are installed, the build folder is configured and the targets (all
# when none is named) are built; DRAVNEL_BUILD_DIR names the folder, DRAVNEL_BUILD_JOBS the
# parallelism (DRAVNEL_JOBS, by default one a core).

dravnel_build() {
    local sanitize=""
    if [ "${1:-}" = "--sanitize" ]; then
        sanitize="$2"
        shift 2
    fi

    scripts/install-deps

    DRAVNEL_BUILD_DIR="build"
    [ -n "$sanitize" ] && DRAVNEL_BUILD_DIR="build-$sanitize"

    local generator=()
    command -v ninja >/dev/null && generator=(-G Ninja)
    # Warnings fail every build, not only CI's: the flag is part of each compile command, so
    # one setting lets developers' builds and CI share the compiler cache.
    local werror=ON

    # DRAVNEL_JOBS bounds the build and test parallelism (several builds on one machine).
    DRAVNEL_BUILD_JOBS="${DRAVNEL_JOBS:-$(nproc)}"
    export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
    # A precompiled header is over 150 MB: ccache hashes the checksum written beside it instead
    # (an option, not a sloppiness: unknown sloppiness words are ignored without a word), and
    # remembers file hashes by inode so each header is read once per build, not once per compile.
    export CCACHE_PCH_EXTSUM=1
    export CCACHE_INODECACHE=1
    # The cache lives outside the clone (ccache's own default folder), so a fresh clone on the
    # same machine reuses it; paths below the clone are hashed relative to it, so every clone
    # and worktree shares one cache.
    export CCACHE_BASEDIR="$PWD"
    export CCACHE_NOHASHDIR=1

    # Tests need no debug information, which costs about as much compile time as the code
    # itself (wx headers bring a great deal of it); -O2 as with it. Sanitizer builds keep it,
    # for the file and line of each report.
    local build_options=(-DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG"
        "-DCMAKE_C_FLAGS_RELEASE=-O2 -DNDEBUG")
    [ -n "$sanitize" ] && build_options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
    build_options+=(-DDRAVNEL_WERROR="$werror" -DDRAVNEL_SANITIZE="$sanitize")
    if [ ! -f "$DRAVNEL_BUILD_DIR/CMakeCache.txt" ]; then
        cmake -S . -B "$DRAVNEL_BUILD_DIR" "${generator[@]}" "${build_options[@]}"
    else
        cmake -S . -B "$DRAVNEL_BUILD_DIR" "${build_options[@]}" >/dev/null
    fi
    local targets=()
    [ $# -gt 0 ] && targets=(--target "$@")
    cmake --build "$DRAVNEL_BUILD_DIR" --parallel "$DRAVNEL_BUILD_JOBS" "${targets[@]}"
}
