# bash completion for talvorin-cli: commands, options, their values, and the city names
# of the network that the command line's -C folders (or the current directory) hold.

# The -C arguments typed so far, for running talvorin-cli on the same folder.
_talvorin_cli_dirs() {
  local i
  _talvorin_cli_dir_args=()
  for ((i = 1; i < COMP_CWORD; i++)); do
    case ${COMP_WORDS[i]} in
      -C) _talvorin_cli_dir_args+=(-C "${COMP_WORDS[i + 1]}") ;;
      -C?*) _talvorin_cli_dir_args+=("${COMP_WORDS[i]}") ;;
    esac
  done
}

# "Name, ST" of every city whose name begins with the typed text (ignoring case),
# quoted as the word was begun: unquoted names get backslashes.
_talvorin_cli_cities() {
  local cur=$1 quote= number name
  case $cur in
    \"* | \'*) quote=${cur:0:1}; cur=${cur:1} ;;
    *) cur=${cur//\\/} ;;
  esac
  _talvorin_cli_dirs
  local lower=${cur,,}
  while IFS=$'\t' read -r number name; do
    [ -n "$name" ] || continue
    local lname=${name,,}
    [[ $lname == "$lower"* ]] || continue
    if [ -n "$quote" ]; then
      COMPREPLY+=("$quote$name$quote")
    else
      COMPREPLY+=("$(printf '%q' "$name")")
    fi
  done < <(talvorin-cli "${_talvorin_cli_dir_args[@]}" cities 2>/dev/null)
}

_talvorin_cli() {
  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD - 1]}
  local commands="route table cities check index times"
  COMPREPLY=()
  # The command: the first word after the options of talvorin-cli itself.
  local i command=
  for ((i = 1; i < COMP_CWORD; i++)); do
    case ${COMP_WORDS[i]} in
      -C) ((i++)) ;;
      -*) ;;
      *) command=${COMP_WORDS[i]}; break ;;
    esac
  done
  case $prev in
    -C)
      mapfile -t COMPREPLY < <(compgen -d -- "$cur")
      return ;;
    --format)
      local formats="text json csv"
      [ "$command" = route ] && formats+=" printer"
      case $command in route | cities) formats+=" geojson" ;; esac
      [ "$command" = route ] && formats+=" svg"
      mapfile -t COMPREPLY < <(compgen -W "$formats" -- "$cur")
      return ;;
    --avoid)
      # A list separated by commas: complete the class after the last comma.
      local done= last=$cur
      if [[ $cur == *,* ]]; then done=${cur%,*},; last=${cur##*,}; fi
      local c
      for c in interstate us state turnpike ramp other none; do
        [[ $c == "$last"* ]] && COMPREPLY+=("$done$c")
      done
      return ;;
  esac
  if [ -z "$command" ]; then
    mapfile -t COMPREPLY < <(compgen -W "$commands -C --help --version" -- "$cur")
    return
  fi
  local options=
  case $command in
    route) options="--time --format --avoid --help" ;;
    table) options="--time --format --avoid --all --help" ;;
    cities) options="--format --help" ;;
  esac
  if [[ $cur == -* ]]; then
    mapfile -t COMPREPLY < <(compgen -W "$options" -- "$cur")
    return
  fi
  case $command in
    route | table) _talvorin_cli_cities "$cur" ;;
    check) mapfile -t COMPREPLY < <(compgen -f -- "$cur") ;;
  esac
}
complete -F _talvorin_cli talvorin-cli
