# bash completion for glifora-cli                          -*- shell-script -*-
#
# Commands and their options; face ids from the library ('glifora-cli list'
# for the live faces, 'glifora-cli active' for the active ones); Google Fonts
# family names from the catalog the program ships; files and folders for
# the commands that read them.

# The words that follow "glifora-cli" up to a command's operands.
_glifora_cli_commands="folders scan unreadable list info glyphs activate deactivate active restore doc
  find download catalog similar dafont-index preview stars star unstar collections collection help"

# The subcommands of a command group.
_glifora_cli_subcommands() {
  case $1 in
    folders) echo add remove ;;
    catalog) echo info ;;
    collection) echo add remove ;;
  esac
}

# The options each command accepts (its 'Options:' in 'glifora-cli help').
_glifora_cli_options() {
  case $1 in
    list) echo --json --all ;;
    info) echo --json ;;
    glyphs) echo --out --sheet --cell ;;
    activate) echo --json --method ;;
    deactivate) echo --all ;;
    active) echo --json ;;
    similar) echo --json --top ;;
    doc) echo --activate --json ;;
    find) echo --json --no-web --previews --text --top ;;
    preview) echo --ps --text --size --scale --width --colour --out ;;
  esac
  echo --help
}

# The first column of a table that glifora-cli prints under a title row.
_glifora_cli_ids() {
  glifora-cli "$@" 2>/dev/null | awk 'NR > 1 && $1 ~ /^[0-9]+$/ { print $1 }'
}

# The Google Fonts catalog beside the program: installed, or in a build tree.
_glifora_cli_catalog() {
  local program dir catalog
  program=$(type -P glifora-cli) || return 1
  dir=${program%/*}
  for catalog in "${GLIFORA_RESOURCES:+$GLIFORA_RESOURCES/webdizin.bin}" \
    "$dir/../share/glifora/webdizin.bin" "$dir/../resources/webdizin.bin"; do
    [[ -n $catalog && -f $catalog ]] && { printf '%s\n' "$catalog"; return 0; }
  done
  return 1
}

# Family names, cut from the FAMILY column of 'catalog info'.
_glifora_cli_families() {
  local catalog
  catalog=$(_glifora_cli_catalog) || return
  glifora-cli catalog info "$catalog" 2>/dev/null | awk '
    /^FAMILY +CATEGORY/ { column = index($0, "CATEGORY"); next }
    column { name = substr($0, 1, column - 1); sub(/ +$/, "", name); print name }'
}

_glifora_cli() {
  local cur prev words cword
  _init_completion -n = || return

  # The command (one or two words) and where its operands start.
  local command="" i=1
  if ((cword > 1)); then
    command=${words[1]}
    i=2
    if ((cword > 2)) && [[ " $(_glifora_cli_subcommands "$command") " == *" ${words[2]} "* ]]; then
      command+=" ${words[2]}"
      i=3
    fi
  fi

  if ((cword == 1)); then
    COMPREPLY=($(compgen -W "$_glifora_cli_commands --help --version" -- "$cur"))
    return
  fi
  if [[ $command == help ]]; then
    if ((cword == 2)); then
      COMPREPLY=($(compgen -W "$_glifora_cli_commands" -- "$cur"))
    elif ((cword == 3)); then
      COMPREPLY=($(compgen -W "$(_glifora_cli_subcommands "${words[2]}")" -- "$cur"))
    fi
    return
  fi
  # A group whose subcommand is still to come.
  if ((cword == 2)) && [[ $cur != -* && -n $(_glifora_cli_subcommands "$command") ]]; then
    COMPREPLY=($(compgen -W "$(_glifora_cli_subcommands "$command")" -- "$cur"))
    return
  fi

  # The value of an option.
  case $prev in
    --method) COMPREPLY=($(compgen -W "kayit kopya" -- "$cur")); return ;;
    --out)
      if [[ $command == glyphs ]]; then _filedir -d; else _filedir png; fi
      return ;;
    --sheet) _filedir png; return ;;
    --ps | --text | --size | --scale | --width | --colour | --top | --cell) return ;;
  esac

  if [[ $cur == -* ]]; then
    COMPREPLY=($(compgen -W "$(_glifora_cli_options "$command")" -- "$cur"))
    return
  fi

  case $command in
    activate | info | glyphs | similar)
      COMPREPLY=($(compgen -W "$(_glifora_cli_ids list)" -- "$cur")) ;;
    deactivate)
      COMPREPLY=($(compgen -W "$(_glifora_cli_ids active)" -- "$cur")) ;;
    download)
      # Names hold spaces: each is offered quoted, as the shell will read it.
      local family word
      word=$(dequote "$cur")
      local IFS=$'\n'
      COMPREPLY=()
      for family in $(_glifora_cli_families); do
        [[ $family == "$word"* ]] && COMPREPLY+=("$(printf '%q' "$family")")
      done ;;
    doc | find | preview | "catalog info") _filedir ;;
    "folders add" | "folders remove") _filedir -d ;;
    dafont-index)
      if ((cword == i)) || ((cword == i + 2)); then _filedir -d; else _filedir json; fi ;;
  esac
} &&
  complete -F _glifora_cli glifora-cli

# ex: filetype=sh
