#!/bin/bash
# The manual pages are the reference of trenvik-cli's command line: every option of its option
# table must be in both (English and Japanese), and in the help of the tool or of a command.
# Usage: option-docs-test.sh TRENVIK_CLI SOURCE_DIR
set -u
cli=$1 source=$2
table=$source/cli/OptionTable.cpp
mapfile -t options < <(sed -n '/^const std::array<OptionRow/,/^}};/s/^ *{"\(--[a-z-]*\)".*/\1/p' "$table")
((${#options[@]} > 10)) || {
    echo "found only ${#options[@]} options in $table: is its form the one this test reads?"
    exit 1
}

help=$("$cli" --help)
for command in $(sed -n '/^コマンド:/,/^$/s/^  \([a-z][a-z-]*\)  .*/\1/p' <<<"$help"); do
    help+=$'\n'$("$cli" "$command" --help)
done

failures=0
for option in "${options[@]}"; do
    roff=${option//-/\\-}
    for page in docs/man/trenvik-cli.1.in docs/man/ja/trenvik-cli.1.in; do
        grep -qE -- "${roff//\\/\\\\}([^a-z\\\\-]|\\\\f|$)" "$source/$page" ||
            { echo "$option is not in $page"; failures=$((failures + 1)); }
    done
    grep -qE -- "^  (-[a-z], )?$option( |$)" <<<"$help" ||
        { echo "$option is in no help of trenvik-cli"; failures=$((failures + 1)); }
done
((failures == 0)) || exit 1
echo "${#options[@]} options in both manual pages and the help"
