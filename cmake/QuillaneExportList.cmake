# quillane_export_files(<target-less name> LIST <export list> LIBRARY <DLL name> COMMENT <text>)
#
# A library's one list of exports (one line per export: name, ordinal, and the bytes of the
# argument block a 32-bit __stdcall callee removes; '#' starts a comment) is the source of its
# version script, its module-definition file and the export tables of the tests. At configure
# time this writes, under <build>/generated/exports/:
#   <name>.map   the version script: the listed names global, everything else local
#   <name>.def   the module-definition file: LIBRARY <DLL name>.dll, each name @ordinal
#   <name>.inc   the tests' table, one {"name", ordinal, bytes}, per export
# and records in global properties QUILLANE_EXPORT_MAP_<name>, QUILLANE_EXPORT_DEF_<name>,
# QUILLANE_EXPORT_TABLE_DIR and QUILLANE_EXPORT_NAMES_<name> (the names, comma-separated).
# The list must give ordinals 1, 2, ... in ascending byte order of the names (the order of a
# DLL's export directory); anything else stops the configuration. The files are rewritten only
# when their text changes, and editing the list reconfigures.
function(quillane_export_files name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "LIST;LIBRARY;COMMENT" "")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${arg_LIST}")
  file(STRINGS "${arg_LIST}" lines)
  set(names "")
  set(map_lines "")
  set(def_lines "")
  set(table_lines "")
  set(expected_ordinal 1)
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "#.*" "" line "${line}")
    string(STRIP "${line}" line)
    if(line STREQUAL "")
      continue()
    endif()
    if(NOT line MATCHES "^([A-Za-z_][A-Za-z0-9_]*)[ \t]+([0-9]+)[ \t]+([0-9]+)$")
      message(FATAL_ERROR "${arg_LIST}: not 'name ordinal bytes': ${line}")
    endif()
    set(export "${CMAKE_MATCH_1}")
    if(NOT CMAKE_MATCH_2 EQUAL expected_ordinal)
      message(FATAL_ERROR "${arg_LIST}: ${export} has ordinal ${CMAKE_MATCH_2}, expected ${expected_ordinal}")
    endif()
    math(EXPR expected_ordinal "${expected_ordinal} + 1")
    list(APPEND names "${export}")
    string(APPEND map_lines "    ${export};\n")
    string(APPEND def_lines "  ${export} @${CMAKE_MATCH_2}\n")
    string(APPEND table_lines "    {\"${export}\", ${CMAKE_MATCH_2}, ${CMAKE_MATCH_3}},\n")
  endforeach()
  set(sorted ${names})
  list(SORT sorted COMPARE STRING CASE SENSITIVE)
  if(NOT sorted STREQUAL names)
    message(FATAL_ERROR "${arg_LIST}: the names are not in ascending byte order: ${names}")
  endif()

  set(directory "${PROJECT_BINARY_DIR}/generated/exports")
  file(RELATIVE_PATH list_path "${PROJECT_SOURCE_DIR}" "${arg_LIST}")
  set(source_note "Generated from ${list_path} at configure time: edit that list.")
  file(CONFIGURE OUTPUT "${directory}/${name}.map" @ONLY CONTENT
"/* ${arg_COMMENT} ${source_note} */
{
  global:
${map_lines}  local:
    *;
};
")
  file(CONFIGURE OUTPUT "${directory}/${name}.def" @ONLY CONTENT
"; ${arg_COMMENT}
; On 32-bit x86 the __stdcall symbols carry an @N suffix; the linker strips it (--kill-at), so
; hosts see these names. ${source_note}
LIBRARY ${arg_LIBRARY}.dll
EXPORTS
${def_lines}")
  file(CONFIGURE OUTPUT "${directory}/${name}.inc" @ONLY CONTENT
"// ${source_note}
${table_lines}")
  string(REPLACE ";" "," names "${names}")
  set_property(GLOBAL PROPERTY QUILLANE_EXPORT_MAP_${name} "${directory}/${name}.map")
  set_property(GLOBAL PROPERTY QUILLANE_EXPORT_DEF_${name} "${directory}/${name}.def")
  set_property(GLOBAL PROPERTY QUILLANE_EXPORT_NAMES_${name} "${names}")
  set_property(GLOBAL PROPERTY QUILLANE_EXPORT_TABLE_DIR "${directory}")
endfunction()
