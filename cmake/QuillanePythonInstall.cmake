# Install rules of the Python package (component Python), in one of two layouts:
#
# - beside the library (the default): the package goes to QUILLANE_PYTHON_INSTALL_DIR under
#   the prefix and its extension finds the installed libraries through a run path relative to
#   its own place ($ORIGIN/../../..), so the installed tree may be moved as a whole;
# - self-contained (QUILLANE_PYTHON_BUNDLE_LIBRARIES=ON, what the wheel build asks for): the
#   shared libraries the extension needs are copied into the package directory under their
#   SONAME, and the run path is $ORIGIN alone, so the package needs nothing outside itself.
#
# Either way nothing installed refers to the build tree.
include_guard(GLOBAL)
include(GNUInstallDirs)

option(QUILLANE_PYTHON_BUNDLE_LIBRARIES
       "Install the shared libraries inside the Python package (a self-contained wheel)" OFF)

# The interpreter's own layout under a prefix (lib/python3.X/site-packages); Debian's and
# other distributions' system directories differ, so the place is a cache entry to override.
set(quillane_site_query
    "import os, sysconfig"
    "root = {'platbase': '/', 'base': '/'}"
    "print(os.path.relpath(sysconfig.get_path('platlib', 'posix_prefix', vars=root), '/'))")
list(JOIN quillane_site_query "; " quillane_site_query)
execute_process(
  COMMAND "${Python_EXECUTABLE}" -c "${quillane_site_query}"
  OUTPUT_VARIABLE quillane_python_site OUTPUT_STRIP_TRAILING_WHITESPACE
  RESULT_VARIABLE quillane_python_site_status)
if(NOT quillane_python_site_status EQUAL 0 OR quillane_python_site STREQUAL "")
  set(quillane_python_site
      "${CMAKE_INSTALL_LIBDIR}/python${Python_VERSION_MAJOR}.${Python_VERSION_MINOR}/site-packages")
endif()
set(QUILLANE_PYTHON_INSTALL_DIR "${quillane_python_site}" CACHE STRING
    "Directory (relative to the prefix, or absolute) into which the Python package is installed")

set(quillane_python_destination "${QUILLANE_PYTHON_INSTALL_DIR}/quillane")

# The shared libraries the extension links, each installed as one file named by its SONAME
# (wheels keep no symbolic links).
set(quillane_python_libraries quillane)
if(TARGET quillane_toolkit)
  list(APPEND quillane_python_libraries quillane_toolkit)
endif()

if(QUILLANE_PYTHON_BUNDLE_LIBRARIES)
  set(quillane_python_run_path "$ORIGIN")
  foreach(library IN LISTS quillane_python_libraries)
    set(soname
        "${CMAKE_SHARED_LIBRARY_PREFIX}${library}${CMAKE_SHARED_LIBRARY_SUFFIX}.${PROJECT_VERSION_MAJOR}")
    install(FILES "$<TARGET_FILE:${library}>" DESTINATION "${quillane_python_destination}"
            RENAME "${soname}" COMPONENT Python)
  endforeach()
else()
  # The library directory as seen from the package directory, both under one prefix.
  set(quillane_fake_prefix "/quillane-prefix")
  foreach(kind IN ITEMS package library)
    if(kind STREQUAL "package")
      set(place "${quillane_python_destination}")
    else()
      set(place "${CMAKE_INSTALL_LIBDIR}")
    endif()
    if(NOT IS_ABSOLUTE "${place}")
      set(place "${quillane_fake_prefix}/${place}")
    endif()
    set(quillane_${kind}_place "${place}")
  endforeach()
  if(IS_ABSOLUTE "${QUILLANE_PYTHON_INSTALL_DIR}" OR IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}")
    # One of the two is fixed and the other follows the prefix: no relative path holds.
    set(quillane_python_run_path "${CMAKE_INSTALL_FULL_LIBDIR}")
  else()
    file(RELATIVE_PATH quillane_relative "${quillane_package_place}" "${quillane_library_place}")
    string(REGEX REPLACE "/$" "" quillane_relative "${quillane_relative}")
    set(quillane_python_run_path "$ORIGIN/${quillane_relative}")
  endif()
endif()

# The build tree keeps its own run path (the tests import the package from there); only the
# installed copy carries the relative one.
set_target_properties(quillane_python PROPERTIES INSTALL_RPATH "${quillane_python_run_path}")
install(TARGETS quillane_python LIBRARY DESTINATION "${quillane_python_destination}"
        COMPONENT Python)
list(TRANSFORM quillane_package_files PREPEND "${CMAKE_CURRENT_SOURCE_DIR}/quillane/"
     OUTPUT_VARIABLE quillane_package_sources)
install(FILES ${quillane_package_sources} DESTINATION "${quillane_python_destination}"
        COMPONENT Python)
