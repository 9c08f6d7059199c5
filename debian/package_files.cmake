# Run by cpack -G DEB on the staged install, before the package is made: adds the
# copyright file and the compressed changelog, compresses the manual pages, and moves the
# zsh completion to vendor-completions, the folder Debian's zsh reads under /usr.
get_filename_component(debian ${CMAKE_CURRENT_LIST_FILE} DIRECTORY)
file(GLOB_RECURSE clis "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/bin/talvorin-cli")
foreach(cli ${clis})
  get_filename_component(usr ${cli} DIRECTORY)
  get_filename_component(usr ${usr} DIRECTORY)
  set(doc ${usr}/share/doc/talvorin)
  file(MAKE_DIRECTORY ${doc})
  file(COPY ${debian}/copyright DESTINATION ${doc})
  execute_process(COMMAND gzip -9nc ${debian}/changelog OUTPUT_FILE ${doc}/changelog.gz
    COMMAND_ERROR_IS_FATAL ANY)
  file(GLOB pages ${usr}/share/man/man1/*.1)
  foreach(page ${pages})
    execute_process(COMMAND gzip -9nf ${page} COMMAND_ERROR_IS_FATAL ANY)
  endforeach()
  file(MAKE_DIRECTORY ${usr}/share/zsh/vendor-completions)
  file(RENAME ${usr}/share/zsh/site-functions/_talvorin-cli
    ${usr}/share/zsh/vendor-completions/_talvorin-cli)
  file(REMOVE_RECURSE ${usr}/share/zsh/site-functions)
  file(CHMOD_RECURSE ${doc} FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
endforeach()
if(NOT clis)
  message(FATAL_ERROR "no staged talvorin-cli under ${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
endif()
