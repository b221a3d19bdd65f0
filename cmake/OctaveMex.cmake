# Building gateways as MEX plug-ins for GNU Octave, located through mkoctfile.
#
#   add_gateway(TAVO_name source.cpp)
#
# builds TAVO_name.mex into TAVO_MEX_DIR with the foundation compiled in,
# linked dynamically against the one signal library, and copies the help
# file TAVO_name.m from beside the source.

find_program(MKOCTFILE_EXECUTABLE NAMES mkoctfile REQUIRED)
find_program(OCTAVE_EXECUTABLE NAMES octave-cli octave REQUIRED)

execute_process(COMMAND ${MKOCTFILE_EXECUTABLE} -p INCFLAGS
                OUTPUT_VARIABLE _octave_incflags OUTPUT_STRIP_TRAILING_WHITESPACE)
separate_arguments(_octave_incflags UNIX_COMMAND "${_octave_incflags}")
set(OCTAVE_INCLUDE_DIRS "")
foreach(flag IN LISTS _octave_incflags)
  if(flag MATCHES "^-I(.+)$")
    list(APPEND OCTAVE_INCLUDE_DIRS "${CMAKE_MATCH_1}")
  endif()
endforeach()

add_library(octave_mex_host INTERFACE)
target_include_directories(octave_mex_host SYSTEM INTERFACE ${OCTAVE_INCLUDE_DIRS})
target_compile_definitions(octave_mex_host INTERFACE MEX_DEBUG)
# The host's symbols (mx*, mex*) are resolved when Octave loads the plug-in.
target_link_options(octave_mex_host INTERFACE -Wl,-Bsymbolic)

set(TAVO_MEX_DIR "${CMAKE_BINARY_DIR}/mex" CACHE INTERNAL "Where the plug-ins are built")
file(MAKE_DIRECTORY "${TAVO_MEX_DIR}")
# Installed plug-ins find the signal library through this run path: it is
# installed beside them (TAVO_MEX_INSTALL_DIR), as in the Octave package.
set(TAVO_PLUGIN_RPATH "$ORIGIN" CACHE STRING
    "Where installed plug-ins find the signal library")

function(add_gateway name source)
  add_library(${name} MODULE ${source})
  set_target_properties(${name} PROPERTIES
    PREFIX "" SUFFIX ".mex"
    LIBRARY_OUTPUT_DIRECTORY "${TAVO_MEX_DIR}"
    INSTALL_RPATH "${TAVO_PLUGIN_RPATH}")
  target_link_libraries(${name} PRIVATE tavo_foundation wfdb::wfdb octave_mex_host)
  get_filename_component(_dir "${source}" DIRECTORY)
  if(NOT _dir)
    set(_dir "${CMAKE_CURRENT_SOURCE_DIR}")
  endif()
  set(_help "${_dir}/${name}.m")
  if(NOT IS_ABSOLUTE "${_help}")
    set(_help "${CMAKE_CURRENT_SOURCE_DIR}/${_help}")
  endif()
  if(EXISTS "${_help}")
    configure_file("${_help}" "${TAVO_MEX_DIR}/${name}.m" COPYONLY)
    install(FILES "${_help}" DESTINATION "${TAVO_MEX_INSTALL_DIR}")
  endif()
  install(TARGETS ${name} LIBRARY DESTINATION "${TAVO_MEX_INSTALL_DIR}")
  set_property(GLOBAL APPEND PROPERTY TAVO_GATEWAYS ${name})
endfunction()
