#!/usr/bin/env bash
# The one rule of direction: engine knows nothing of kitbag or game; kitbag knows engine only.
set -u
cd "$(dirname "$0")/.."
status=0
if hits=$(grep -rnE '#include\s*[<"](kitbag|game)/' engine 2>/dev/null) && [ -n "$hits" ]; then
    echo "layer check: engine/ must not include kitbag/ or game/:" >&2
    echo "$hits" >&2
    status=1
fi
if hits=$(grep -rnE '#include\s*[<"]game/' kitbag 2>/dev/null) && [ -n "$hits" ]; then
    echo "layer check: kitbag/ must not include game/:" >&2
    echo "$hits" >&2
    status=1
fi
[ $status -eq 0 ] && echo "layer check: ok"
exit $status
