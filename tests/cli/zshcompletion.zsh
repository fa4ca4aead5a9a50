# SPDX-License-Identifier: MIT
# Completes a line in an interactive zsh, as a user pressing Tab would, and writes each
# candidate the completion offered, unquoted and ended by a NUL.
# Arguments: the folder holding _tandrel, the folder to complete in, the line typed.
#
# The interactive zsh runs in a pseudo terminal (zpty). Its compadd is wrapped to write each
# match it adds between two markers; once the completion has ended, the shell writes an end
# marker and exits. The completion system also asks compadd for matches it does not add (-O,
# -A, -D): those calls are passed on. (An interactive zsh takes no comments in what it is sent.)

zmodload zsh/zpty || exit 3
zpty completing zsh -f -i || exit 3
zpty -w completing "cd ${(q)2}; PS1=''; fpath=(${(q)1} \$fpath); autoload -Uz compinit; compinit -u -D"
zpty -w completing "bindkey '^I' complete-word"
zpty -w completing 'compadd() {
    if [[ ${@[1,(i)(-|--)]} == *-(O|A|D)\ * ]]; then builtin compadd "$@"; return; fi
    local -a found; local -A opts
    builtin compadd -O found "$@"
    zparseopts -E -A opts P: p: 2>/dev/null
    local word
    for word in $found; do print -rn -- $'"'"'\x1e'"'"'$opts[-P]$opts[-p]$word$'"'"'\x1f'"'"'; done
    builtin compadd "$@"
}'
zpty -w completing 'completion_ended() { print -rn -- $'"'"'\x04end'"'"'; exit }'
zpty -w completing 'comppostfuncs=(completion_ended)'
zpty -w -n completing "$3"$'\t'

local out chunk part
while zpty -r completing chunk; do
    out+=$chunk
    [[ $out == *$'\x04end'* ]] && break
done
for part in "${(@ps:\x1f:)out}"; do
    [[ $part == *$'\x1e'* ]] && print -rn -- "${(Q)${part##*$'\x1e'}}"$'\0'
done
exit 0
