# fish completion for talvorin-cli: commands, options, their values, and the city names
# of the network that the command line's -C folders (or the current directory) hold.

function __talvorin_cli_cities
    set -l dirs
    set -l words (commandline -opc)
    set -l i 2
    while test $i -le (count $words)
        switch $words[$i]
            case -C
                set -l next (math $i + 1)
                if test $next -le (count $words)
                    set -a dirs -C $words[$next]
                end
            case '-C?*'
                set -a dirs $words[$i]
        end
        set i (math $i + 1)
    end
    talvorin-cli $dirs cities 2>/dev/null | string replace -r '^[0-9]+\t' ''
end

set -l commands route table cities check index times
complete -c talvorin-cli -f
complete -c talvorin-cli -n "not __fish_seen_subcommand_from $commands" -s C -r -a '(__fish_complete_directories)' -d 'work on the files of DIR'
complete -c talvorin-cli -n "not __fish_seen_subcommand_from $commands" -l help -d 'show the help'
complete -c talvorin-cli -n "not __fish_seen_subcommand_from $commands" -l version -d 'show the version'
complete -c talvorin-cli -n "not __fish_seen_subcommand_from $commands" -a route -d 'the shortest route through the cities'
complete -c talvorin-cli -n "not __fish_seen_subcommand_from $commands" -a table -d 'miles or times between every two cities'
complete -c talvorin-cli -n "not __fish_seen_subcommand_from $commands" -a cities -d 'city numbers and names'
complete -c talvorin-cli -n "not __fish_seen_subcommand_from $commands" -a check -d 'findings in a network file'
complete -c talvorin-cli -n "not __fish_seen_subcommand_from $commands" -a index -d 'rebuild the sorted city files and the times'
complete -c talvorin-cli -n "not __fish_seen_subcommand_from $commands" -a times -d 'rebuild the driving-time file'
complete -c talvorin-cli -n "__fish_seen_subcommand_from route table" -l time -d 'by driving time'
complete -c talvorin-cli -n "__fish_seen_subcommand_from route" -l format -x -a 'text json csv printer geojson svg' -d 'output form'
complete -c talvorin-cli -n "__fish_seen_subcommand_from cities" -l format -x -a 'text json csv geojson' -d 'output form'
complete -c talvorin-cli -n "__fish_seen_subcommand_from table" -l format -x -a 'text json csv' -d 'output form'
complete -c talvorin-cli -n "__fish_seen_subcommand_from route table" -l avoid -x -a '(__fish_append , interstate us state turnpike ramp other none)' -d 'leave out road classes'
complete -c talvorin-cli -n "__fish_seen_subcommand_from table" -l all -d 'every city'
complete -c talvorin-cli -n "__fish_seen_subcommand_from route table" -a '(__talvorin_cli_cities)'
complete -c talvorin-cli -n "__fish_seen_subcommand_from check" -F
