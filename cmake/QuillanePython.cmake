# The one Python interpreter of the build: the package (python/), the tests that run Python
# scripts and the benchmark peers all use Python_EXECUTABLE, and FindPython takes it as given.
#
# A user's -DPython_EXECUTABLE=... stands. Otherwise the first python3 (or python) on the
# search path that can import numpy is taken, since the package needs it and the first one on
# PATH is often a version manager's shim without it; failing that, the first one found, so
# that the scripts without numpy still run.
include_guard(GLOBAL)

function(quillane_python_imports_numpy result candidate)
  execute_process(COMMAND "${candidate}" -c "import numpy"
                  RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
  if(NOT status EQUAL 0)
    set(${result} FALSE PARENT_SCOPE)
  endif()
endfunction()

find_program(Python_EXECUTABLE NAMES python3 python NAMES_PER_DIR
             VALIDATOR quillane_python_imports_numpy
             DOC "The Python interpreter of the build (the first on the search path that imports numpy)")
if(NOT Python_EXECUTABLE)
  unset(Python_EXECUTABLE CACHE)
  find_program(Python_EXECUTABLE NAMES python3 python NAMES_PER_DIR
               DOC "The Python interpreter of the build (none on the search path imports numpy)")
endif()
find_package(Python 3.8 COMPONENTS Interpreter QUIET)
