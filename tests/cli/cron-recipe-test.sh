#!/bin/sh
# Runs the README's cron recipe as cron would: an empty environment, trenvik-cli and a fake `mail`
# on PATH, the store and password file of the recipe in a temporary folder. The mail must hold the
# expiring records' DBIDs and dates and no password.
# Usage: cron-recipe-test.sh TRENVIK_CLI README
set -eu
cli=$1
readme=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"
ln -s "$cli" "$work/bin/trenvik-cli"
cat > "$work/bin/mail" <<MAIL
#!/bin/sh
{ printf 'args: %s\n' "\$*"; cat; } > "$work/mail.txt"
MAIL
chmod +x "$work/bin/mail"

# The recipe as the README gives it, its paths moved into the folder.
sed -n '/^# \/usr\/local\/bin\/trenvik-expiring-mail$/,/^```$/p' "$readme" | sed '$d' |
    sed -e "s|/srv/trenvik/Activation.db|$work/Activation.db|" -e "s|/root/.trenvik-password|$work/password|" \
        > "$work/recipe.sh"
grep -q 'trenvik-cli expiring' "$work/recipe.sh" || { echo "no recipe found in $readme"; exit 1; }

umask 077
printf '%s\n' 'パスワード' > "$work/password"
# Long past, soon (the year first: the same day in any locale), and far away.
printf '%s\r\n' \
    '"OLD-1","山田","Soft","u1","SECRET-PW-1","2000/01/02","1","h1"' \
    '"FAR-2","鈴木","Soft","u2","SECRET-PW-2","2999/12/31","1","h2"' \
    '"OLD-3","佐藤","Soft","u3","SECRET-PW-3","2001-02-03","1","h3"' |
    "$cli" import "$work/Activation.db" --password-file "$work/password" --from - --quiet

env -i PATH="$work/bin:/usr/bin:/bin" HOME="$work" LOGNAME=root SHELL=/bin/sh /bin/sh "$work/recipe.sh"

fail() {
    echo "FAIL: $1"
    cat "$work/mail.txt" 2>/dev/null || echo "(no mail)"
    exit 1
}
[ -f "$work/mail.txt" ] || fail "no mail was sent"
grep -q "OLD-1	山田	Soft	u1	2000/01/02" "$work/mail.txt" || fail "OLD-1 and its date are missing"
grep -q "OLD-3	佐藤	Soft	u3	2001-02-03" "$work/mail.txt" || fail "OLD-3 and its date are missing"
! grep -q "FAR-2" "$work/mail.txt" || fail "a record far from its date was mailed"
! grep -q "SECRET-PW" "$work/mail.txt" || fail "a password was mailed"
! grep -q "$(printf '\r')" "$work/mail.txt" || fail "lines end in CR"
echo "cron recipe mailed the expiring records without passwords"
