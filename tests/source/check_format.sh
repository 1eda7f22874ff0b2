#!/usr/bin/env bash
# Fails when clang-format, with the repository's .clang-format, would change any C++ file of the
# project, and shows where. Build folders (build*) and hidden ones are not the project's.
# Usage: check_format.sh TOP
set -euo pipefail
cd "$1"
mapfile -t files < <(find . \( -path './build*' -o -path './.*' \) -prune -o -type f \
    \( -name '*.h' -o -name '*.cpp' \) -print | sort)
if [ ${#files[@]} -eq 0 ]; then
    echo "no C++ files under $1" >&2
    exit 1
fi
clang-format --dry-run --Werror "${files[@]}"
