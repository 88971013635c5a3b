#!/usr/bin/env bash
# What the compiler cannot see of the layer rule. The build already refuses a wrong include of our
# own headers (each library has its own include root) and of Bullet; this checks the rest:
# engine knows nothing of kitbag or game, kitbag knows engine only, nobody climbs out of its folder
# with "../", and each third-party library that lives in the system include folder is included
# only by the module that owns it.
set -u
cd "$(dirname "$0")/.."
status=0

# refuse DESCRIPTION PATTERN FOLDER... : reports every include matching PATTERN under FOLDERs.
refuse() {
    local what=$1 pattern=$2
    shift 2
    local hits
    if hits=$(grep -rnE --include='*.h' --include='*.cpp' "$pattern" "$@" 2>/dev/null) &&
        [ -n "$hits" ]; then
        echo "layer check: $what:" >&2
        echo "$hits" >&2
        status=1
    fi
}

refuse "engine/ must not include kitbag/ or game/" '#include\s*[<"](kitbag|game)/' engine
refuse "kitbag/ must not include game/" '#include\s*[<"]game/' kitbag
refuse "includes name their layer from the top, never with ../" '#include\s*"\.\./' \
    engine kitbag game app

# owner_only DESCRIPTION PATTERN OWNER...: PATTERN may appear only in the OWNER folders (tests
# and benchmarks may look behind any module).
owner_only() {
    local what=$1 pattern=$2
    shift 2
    local folders=() f
    for f in engine/* kitbag game app; do
        local owned=0 o
        for o in "$@"; do [ "$f" = "$o" ] && owned=1; done
        [ $owned -eq 0 ] && [ -d "$f" ] && folders+=("$f")
    done
    refuse "$what" "$pattern" "${folders[@]}"
}

owner_only "SDL belongs to engine/platform, engine/input and engine/audio" \
    '#include\s*<SDL' engine/platform engine/input engine/audio
owner_only "OpenGL and EGL belong to engine/render" '#include\s*<(GL|EGL)/' engine/render
owner_only "Bullet and Box2D belong to engine/physics" \
    '#include\s*<(bt[A-Za-z]+\.h|Bullet[A-Za-z]+/|LinearMath/|box2d/)' engine/physics
owner_only "SQLite belongs to engine/prefs" '#include\s*<sqlite3' engine/prefs
owner_only "nettle belongs to game (enciphered preferences)" '#include\s*<nettle/' game

[ $status -eq 0 ] && echo "layer check: ok"
exit $status
