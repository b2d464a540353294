# Bash completion for lexifold-cli. Commands and options are read from the program's own
# --help (in English, whatever the user's language), so they follow the program as commands
# are added.

# The command names, one a line ("project add", "scan", ...).
_lexifold_cli_commands()
{
    "$1" --lang en --help 2>/dev/null | sed -n '/^Commands:/,/^$/s/^  \([a-z][a-z -]*[a-z]\)  .*/\1/p'
}

_lexifold_cli()
{
    local cli=${COMP_WORDS[0]} cur=${COMP_WORDS[COMP_CWORD]} prev= i word
    # Bash splits "--database=FILE" into three words: take "=" as the gap it stands for.
    for ((i = COMP_CWORD - 1; i > 0; i--)); do
        word=${COMP_WORDS[i]}
        [ "$word" = = ] || { prev=$word; break; }
    done
    [ "$cur" = = ] && cur=
    COMPREPLY=()

    case $prev in
    --database | --src | --dst)
        compopt -o filenames 2>/dev/null
        COMPREPLY=($(compgen -f -- "$cur"))
        return
        ;;
    esac

    # The words before the cursor that are not global options: the command typed so far.
    local typed=()
    for ((i = 1; i < COMP_CWORD; i++)); do
        word=${COMP_WORDS[i]}
        if ((${#typed[@]} == 0)); then
            case $word in
            --database | --lang)
                ((i++))
                [ "${COMP_WORDS[i]}" = = ] && ((i++))
                continue
                ;;
            -*) continue ;;
            esac
        fi
        typed+=("$word")
    done

    # The longest command that the typed words begin with.
    local command= name
    while IFS= read -r name; do
        local parts=($name)
        if ((${#parts[@]} <= ${#typed[@]})) && [ "${typed[*]:0:${#parts[@]}}" = "$name" ] &&
            ((${#name} > ${#command})); then
            command=$name
        fi
    done < <(_lexifold_cli_commands "$cli")

    if [ -z "$command" ]; then
        # Global options stand before the command.
        if [[ $cur == -* ]]; then
            ((${#typed[@]})) || COMPREPLY=($(compgen -W "--database --json --lang --help --version" -- "$cur"))
            return
        fi
        # The next word of every command that begins with the words typed so far.
        local next=()
        while IFS= read -r name; do
            local parts=($name)
            if ((${#parts[@]} > ${#typed[@]})) && [ "${parts[*]:0:${#typed[@]}}" = "${typed[*]}" ]; then
                next+=("${parts[${#typed[@]}]}")
            fi
        done < <(_lexifold_cli_commands "$cli")
        COMPREPLY=($(compgen -W "$(printf '%s\n' "${next[@]}" | sort -u)" -- "$cur"))
        return
    fi

    if [[ $cur == -* ]]; then
        local options
        options=$("$cli" --lang en $command --help 2>/dev/null | sed -n 's/^  \(--[a-z-]*\).*/\1/p')
        COMPREPLY=($(compgen -W "$options" -- "$cur"))
        return
    fi
    compopt -o filenames 2>/dev/null
    COMPREPLY=($(compgen -f -- "$cur"))
}

complete -F _lexifold_cli lexifold-cli
