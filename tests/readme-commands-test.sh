#!/bin/bash
# Every command the README gives in its code blocks must work as written on a fresh machine: a
# script it names is there and takes the options given, a package file it names is the one
# scripts/package makes of this version, and each trenvik-cli line is one trenvik-cli takes (the
# command, its options and their values: the line runs with --help after it, which stops before
# any store or password is touched). The cron recipe runs whole in cron-recipe-test.sh. The
# README stays under 400 lines, for its readers.
# Usage: readme-commands-test.sh TRENVIK_CLI SOURCE_DIR VERSION
set -u
cli=$1 source=$2 version=$3
readme=$source/README.md
failures=0
fail() {
    echo "README: $1"
    failures=$((failures + 1))
}

lines=$(wc -l <"$readme")
((lines < 400)) || fail "$lines lines; the README is for users, keep it under 400"

# The commands: the lines of ```sh blocks (not a script's, which starts with #!) and of blocks
# indented by four spaces, without comments.
commands() {
    awk '
        /^```/ {
            if (!fence) { fence = 1; sh = $0 == "```sh"; first = 1 } else { fence = 0; sh = 0 }
            next
        }
        fence {
            if (first && /^#!/) { sh = 0 }
            first = 0
            if (sh) { print }
            next
        }
        /^    [^ |]/ && !/^    [-0-9]/ { sub(/^    /, ""); print }
    ' "$readme" | sed -e 's/  *# .*$//' -e '/^#/d' -e '/^$/d'
}

check_cli() {
    # The part of a pipeline that runs trenvik-cli.
    local line=$1 part
    part=$(tr '|' '\n' <<<"$line" | grep 'trenvik-cli' | head -n 1)
    local -a words
    eval "words=($part)"
    [[ ${words[0]} == trenvik-cli ]] || {
        fail "cannot check: $line"
        return
    }
    "$cli" "${words[@]:1}" --help >/dev/null 2>"$work/err" || fail "trenvik-cli does not take: $part ($(cat "$work/err"))"
}

check_script() {
    local script=$1 option
    shift
    [[ -x $source/$script ]] || fail "no executable $script"
    for option in "$@"; do
        grep -q -- "^$option)" "$source/$script" || fail "$script takes no $option"
    done
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
arch=$(dpkg --print-architecture 2>/dev/null || echo amd64)
checked=0
while IFS= read -r line; do
    checked=$((checked + 1))
    read -r -a words <<<"${line#sudo }"
    case ${words[0]} in
    scripts/*) check_script "${words[@]}" ;;
    apt)
        [[ ${words[*]} == "apt install ./build-package/trenvik_${version}_$arch.deb" ]] ||
            fail "scripts/package makes build-package/trenvik_${version}_$arch.deb, not: $line"
        ;;
    cmake)
        # The plain build, as the README gives it: configure, build on every core, install.
        case ${words[*]} in
        "cmake -S . -B build" | "cmake --build build -j" | "cmake --install build") ;;
        *) fail "cannot check: $line" ;;
        esac
        ;;
    trenvik-cli) check_cli "$line" ;;
    *) fail "cannot check: $line" ;;
    esac
done < <(commands)
((checked > 5)) || fail "found only $checked commands: is the README's form the one this test reads?"
((failures == 0)) || exit 1
echo "README: $checked commands checked, $lines lines"
