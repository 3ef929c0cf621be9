# Creates the Wine prefix of this build tree once, headless and bounded in time: wineboot
# initialises it, then wineserver -w waits until every process of that first start has ended.
# A prefix left half-made by an interrupted run is removed and made again.
# Usage: cmake -DWINE=... -DWINESERVER=... -DPREFIX=... -P wine_prefix.cmake
# (WINEPREFIX, WINEDEBUG and WINEDLLOVERRIDES come from the environment.)
set(done_marker "${PREFIX}/.quillane-ready")
if(EXISTS "${done_marker}")
  message(STATUS "Wine prefix ready: ${PREFIX}")
  return()
endif()
get_filename_component(wine_dir "${WINE}" DIRECTORY)
find_program(wineboot NAMES wineboot HINTS "${wine_dir}" REQUIRED)
# A first start can fail for want of disk (a prefix takes over a gigabyte) or when a server of
# an earlier prefix is still going away: a second attempt from nothing, then the free space in
# the report.
foreach(attempt 1 2)
  file(REMOVE_RECURSE "${PREFIX}")
  execute_process(COMMAND "${wineboot}" --init TIMEOUT 240 RESULT_VARIABLE boot_result
                  OUTPUT_VARIABLE boot_output ERROR_VARIABLE boot_output)
  if(WINESERVER)
    execute_process(COMMAND "${WINESERVER}" -w TIMEOUT 60 RESULT_VARIABLE wait_result)
  endif()
  if(boot_result EQUAL 0 AND EXISTS "${PREFIX}/system.reg")
    break()
  endif()
endforeach()
if(NOT boot_result EQUAL 0 OR NOT EXISTS "${PREFIX}/system.reg")
  get_filename_component(prefix_parent "${PREFIX}" DIRECTORY)
  execute_process(COMMAND df -h "${prefix_parent}" /tmp OUTPUT_VARIABLE free_space
                  ERROR_VARIABLE free_space)
  message(FATAL_ERROR "wineboot failed (${boot_result}):\n${boot_output}\nFree space:\n${free_space}")
endif()
file(TOUCH "${done_marker}")
message(STATUS "Wine prefix created: ${PREFIX}")
