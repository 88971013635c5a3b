#!/usr/bin/env bash
# Formats every C++ source of ours (--check: report files that are not formatted, change nothing).
set -eu
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files -co --exclude-standard -- 'engine/*' 'kitbag/*' 'game/*' 'app/*' 'tests/*' 'bench/*' | grep -E '\.(h|cpp)$' || true)
[ ${#files[@]} -eq 0 ] && exit 0
if [ "${1:-}" = "--check" ]; then
    if ! clang-format --dry-run --Werror "${files[@]}" 2>/tmp/hushrun-format.log; then
        grep -E '^[^ ].*: (error|warning)' /tmp/hushrun-format.log | cut -d: -f1 | sort -u | sed 's/^/not formatted: /' >&2
        echo "format check: run 'make format'" >&2
        exit 1
    fi
    echo "format check: ok"
else
    clang-format -i "${files[@]}"
fi
