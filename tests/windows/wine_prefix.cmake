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
file(REMOVE_RECURSE "${PREFIX}")
get_filename_component(wine_dir "${WINE}" DIRECTORY)
find_program(wineboot NAMES wineboot HINTS "${wine_dir}" REQUIRED)
execute_process(COMMAND "${wineboot}" --init TIMEOUT 240 RESULT_VARIABLE boot_result
                OUTPUT_VARIABLE boot_output ERROR_VARIABLE boot_output)
if(WINESERVER)
  execute_process(COMMAND "${WINESERVER}" -w TIMEOUT 60 RESULT_VARIABLE wait_result)
endif()
if(NOT boot_result EQUAL 0 OR NOT EXISTS "${PREFIX}/system.reg")
  message(FATAL_ERROR "wineboot failed (${boot_result}):\n${boot_output}")
endif()
file(TOUCH "${done_marker}")
message(STATUS "Wine prefix created: ${PREFIX}")
