# Debian's build flags, as a package build takes them (dpkg-buildflags with every hardening
# feature): _FORTIFY_SOURCE, the stack protector, format checks, read-only relocations bound at
# start, and -ffile-prefix-map for the source tree, so that neither the paths of the checkout
# nor those of the build tree end up in the binaries and a build elsewhere is identical.
find_program(DPKG_BUILDFLAGS dpkg-buildflags REQUIRED)

function(zemo_debian_flags out name)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                          ${DPKG_BUILDFLAGS} --get ${name}
                  WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
                  OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE
                  COMMAND_ERROR_IS_FATAL ANY)
  separate_arguments(flags UNIX_COMMAND "${flags}")
  set(${out} ${flags} PARENT_SCOPE)
endfunction()

zemo_debian_flags(cppflags CPPFLAGS)
zemo_debian_flags(cxxflags CXXFLAGS)
zemo_debian_flags(ldflags LDFLAGS)
add_compile_options(${cppflags} ${cxxflags})
# The generated sources of the build tree (embedded files, Qt resources) are named as the
# source tree's are; the later option wins where both match (a build tree inside the source).
add_compile_options(-ffile-prefix-map=${CMAKE_BINARY_DIR}=build)
add_link_options(${ldflags})
