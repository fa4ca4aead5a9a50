# SPDX-License-Identifier: MIT
# Fish completion for tandrel: its commands, each command's options and savegames (*.ess).
# fish loads it from its vendor_completions.d folder on the command's first use.

# The command is the first word after the program that is no option.
function __tandrel_command
    for word in (commandline -opc)[2..-1]
        if not string match -q -- '-*' $word
            echo $word
            return 0
        end
    end
    return 1
end

function __tandrel_command_is
    contains -- (__tandrel_command) $argv
end

# Folders, so that the user can walk into them, and savegames in any case.
# A name typed with "~/" is matched in the home folder and offered as typed.
function __tandrel_savegames
    set -l token (commandline -ct)
    set -l home
    if string match -q -- '~/*' $token
        set home $HOME
        set token $HOME(string sub -s 2 -- $token)
    end
    for path in $token*
        set -l shown $path
        if test -n "$home"
            set shown '~'(string sub -s (math (string length -- $home) + 1) -- $path)
        end
        if test -d $path
            printf '%s/\n' $shown
        else if string match -qi -- '*.ess' $path
            printf '%s\n' $shown
        end
    end
end

complete -c tandrel -f

complete -c tandrel -n 'not __tandrel_command' -a inspect -d 'Report the byte of each savegame'
complete -c tandrel -n 'not __tandrel_command' -a fix -d 'Write a repaired copy of each stuck one'
complete -c tandrel -n 'not __tandrel_command' -a help -d 'Show the help of a command'
complete -c tandrel -n '__tandrel_command_is help' -a 'inspect fix help'
complete -c tandrel -n 'not __tandrel_command_is help' -s h -l help -d 'Show the help'
complete -c tandrel -n 'not __tandrel_command_is help' -s v -s V -l version -d 'Show the version'

set -l both '__tandrel_command_is inspect fix'
complete -c tandrel -n $both -a '(__tandrel_savegames)'
complete -c tandrel -n $both -l json -d 'One JSON object per line'
complete -c tandrel -n $both -l files-from -r -F -d 'Read the names from LIST (- for input)'
complete -c tandrel -n $both -s 0 -l null -d 'Names end with NUL'
complete -c tandrel -n $both -s r -l recursive -d 'Each *.ess under the folders'

set -l inspect '__tandrel_command_is inspect'
complete -c tandrel -n $inspect -s l -l list -d 'Only the names of the stuck savegames'
complete -c tandrel -n $inspect -s q -l quiet -d 'Nothing; the status says if one is stuck'

set -l fix '__tandrel_command_is fix'
complete -c tandrel -n $fix -s a -l all -d 'Patch every located savegame'
complete -c tandrel -n $fix -s p -l preset -x -d 'The byte to write, 00 to FF'
complete -c tandrel -n $fix -s o -l output -r -F -d 'Where to write the copy'
complete -c tandrel -n $fix -l output-dir -x -a '(__fish_complete_directories)' \
    -d 'The folder for every copy'
complete -c tandrel -n $fix -l in-place -d 'Repair each savegame itself'
complete -c tandrel -n $fix -s f -l force -d 'Replace a copy that differs'
complete -c tandrel -n $fix -s n -l dry-run -d 'Decide and report, write nothing'
