# The Python interpreter of the build scripts: one that imports fontTools
# (Debian's /usr/bin/python3 with python3-fonttools; the python3 first on the
# search path may be another interpreter without Debian's modules).
if(NOT VARNO_FONTTOOLS_PYTHON)
  find_program(_varno_path_python3 NAMES python3 NO_CACHE)
  foreach(candidate /usr/bin/python3 ${_varno_path_python3})
    if(EXISTS "${candidate}")
      execute_process(COMMAND "${candidate}" -c "import fontTools.ttLib, fontTools.fontBuilder"
                      RESULT_VARIABLE _varno_result OUTPUT_QUIET ERROR_QUIET)
      if(_varno_result EQUAL 0)
        set(VARNO_FONTTOOLS_PYTHON "${candidate}" CACHE FILEPATH "Python interpreter that imports fontTools")
        break()
      endif()
    endif()
  endforeach()
endif()
if(NOT VARNO_FONTTOOLS_PYTHON)
  message(FATAL_ERROR "No Python interpreter imports fontTools; the publisher fonts cannot be built. "
                      "Run scripts/setup (it installs python3-fonttools) or set VARNO_FONTTOOLS_PYTHON.")
endif()
