# Installs the build tree into a fresh prefix, then builds and runs the C consumer (which calls
# both libraries) against it twice: through find_package(Quillane) and through pkg-config. Also runs the installed
# command, and compiles and runs every C example of the README as written, against the installed
# headers alone (quillane_version.h included, which the source tree does not hold).
# Arguments: -DBUILD_DIR -DWORK_DIR -DCONSUMER_DIR -DC_COMPILER -DGENERATOR -DREADME
#            [-DCONFIG (multi-config builds)]
cmake_minimum_required(VERSION 3.25)

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    string(REPLACE ";" " " shown "${ARGN}")
    message(FATAL_ERROR "failed (${status}): ${shown}\n${out}\n${err}")
  endif()
  set(run_output "${out}" PARENT_SCOPE)
endfunction()

set(prefix "${WORK_DIR}/prefix")
file(REMOVE_RECURSE "${WORK_DIR}")
set(config_args)
if(CONFIG)
  set(config_args --config "${CONFIG}")
endif()
run("${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${prefix}" ${config_args})

file(GLOB_RECURSE installed RELATIVE "${prefix}" "${prefix}/*")
foreach(expected include/quillane.h include/quillane_toolkit.h include/quillane_version.h
                 bin/quillane share/doc/quillane/LICENSE)
  if(NOT expected IN_LIST installed)
    message(FATAL_ERROR "not installed: ${expected}\ninstalled: ${installed}")
  endif()
endforeach()
foreach(pattern "libquillane\\.so\\.[0-9]+$" "libquillane\\.so$" "libquillane_toolkit\\.so\\.[0-9]+$"
                "libquillane_toolkit\\.so$" "QuillaneConfig\\.cmake$" "QuillaneConfigVersion\\.cmake$"
                "QuillaneTargets\\.cmake$" "pkgconfig/quillane\\.pc$" "pkgconfig/quillane-toolkit\\.pc$")
  set(found ${installed})
  list(FILTER found INCLUDE REGEX "${pattern}")
  if(NOT found)
    message(FATAL_ERROR "nothing installed matches ${pattern}")
  endif()
endforeach()
set(pc_file ${installed})
list(FILTER pc_file INCLUDE REGEX "pkgconfig/quillane\\.pc$")
get_filename_component(pc_dir "${prefix}/${pc_file}" DIRECTORY)
set(lib_link ${installed})
list(FILTER lib_link INCLUDE REGEX "libquillane\\.so$")
get_filename_component(lib_dir "${prefix}/${lib_link}" DIRECTORY)

# 1. CMake package.
run("${CMAKE_COMMAND}" -S "${CONSUMER_DIR}" -B "${WORK_DIR}/cmake-consumer" -G "${GENERATOR}"
    "-DCMAKE_PREFIX_PATH=${prefix}" "-DCMAKE_C_COMPILER=${C_COMPILER}" -DCMAKE_BUILD_TYPE=Release)
run("${CMAKE_COMMAND}" --build "${WORK_DIR}/cmake-consumer")
run("${WORK_DIR}/cmake-consumer/consumer")
message(STATUS "find_package consumer: ${run_output}")

# 2. pkg-config, with nothing but what the .pc file says.
find_program(PKG_CONFIG pkg-config REQUIRED)
set(ENV{PKG_CONFIG_PATH} "${pc_dir}")
run("${PKG_CONFIG}" --modversion quillane)
string(STRIP "${run_output}" pc_version)
run("${PKG_CONFIG}" --modversion quillane-toolkit)
string(STRIP "${run_output}" pc_toolkit_version)
if(NOT pc_toolkit_version STREQUAL pc_version)
  message(FATAL_ERROR "quillane-toolkit.pc says ${pc_toolkit_version}, quillane.pc ${pc_version}")
endif()
run("${PKG_CONFIG}" --cflags --libs quillane quillane-toolkit)
separate_arguments(pc_flags UNIX_COMMAND "${run_output}")
run("${C_COMPILER}" "${CONSUMER_DIR}/consumer.c" -o "${WORK_DIR}/pkg-config-consumer" ${pc_flags} -lm)
set(ENV{LD_LIBRARY_PATH} "${lib_dir}")
run("${WORK_DIR}/pkg-config-consumer")
message(STATUS "pkg-config consumer (${pc_version}): ${run_output}")

# 3. The README's C examples, each a whole program, with the flags the README gives.
file(READ "${README}" readme)
# C statements end in semicolons, which would split a CMake list: held as a placeholder.
string(REPLACE ";" "@semicolon@" readme "${readme}")
string(REGEX MATCHALL "```c\n[^`]*```" examples "${readme}")
list(LENGTH examples example_count)
if(example_count EQUAL 0)
  message(FATAL_ERROR "${README} holds no C example")
endif()
set(number 0)
foreach(example IN LISTS examples)
  math(EXPR number "${number} + 1")
  string(REGEX REPLACE "^```c\n" "" example "${example}")
  string(REGEX REPLACE "```$" "" example "${example}")
  string(REPLACE "@semicolon@" ";" example "${example}")
  file(WRITE "${WORK_DIR}/readme-example-${number}.c" "${example}")
  run("${C_COMPILER}" -std=c99 -Wall -Werror "${WORK_DIR}/readme-example-${number}.c"
      -o "${WORK_DIR}/readme-example-${number}" ${pc_flags})
  run("${WORK_DIR}/readme-example-${number}")
  string(STRIP "${run_output}" shown)
  message(STATUS "README example ${number}: ${shown}")
endforeach()
unset(ENV{LD_LIBRARY_PATH})

# 4. The installed command finds its library by its own run path.
run("${prefix}/bin/quillane" --version)
message(STATUS "installed command: ${run_output}")
