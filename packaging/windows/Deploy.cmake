# Runs at install time on Windows (packaging/CMakeLists.txt sets ORVA_WINDEPLOYQT, ORVA_DLL_DIRS and
# the tool that reads the DLL imports): windeployqt for Qt, then every DLL the installed programs
# and Qt's plugins load that is not Windows' own, copied beside the programs.
set(bin "${CMAKE_INSTALL_PREFIX}/bin")
execute_process(COMMAND "${ORVA_WINDEPLOYQT}" --no-compiler-runtime --dir "${bin}" "${bin}/orva-cz.exe"
                COMMAND_ERROR_IS_FATAL ANY)

file(GLOB programs "${bin}/*.exe" "${bin}/*.com")
file(GLOB libraries "${bin}/*.dll")
file(GLOB_RECURSE plugins "${bin}/*/*.dll")
file(GET_RUNTIME_DEPENDENCIES
  EXECUTABLES ${programs}
  LIBRARIES ${libraries}
  MODULES ${plugins}
  RESOLVED_DEPENDENCIES_VAR found
  UNRESOLVED_DEPENDENCIES_VAR missing
  PRE_EXCLUDE_REGEXES "^api-ms-" "^ext-ms-"
  POST_EXCLUDE_REGEXES "[Ss]ystem32/" "[Ss]ys[Ww][Oo][Ww]64/" "[Ww]in[Ss]x[Ss]/"
  DIRECTORIES "${bin}" ${ORVA_DLL_DIRS})
foreach(dll ${found})
  get_filename_component(name "${dll}" NAME)
  if(NOT EXISTS "${bin}/${name}")
    message(STATUS "Deploying ${name}")
    file(COPY "${dll}" DESTINATION "${bin}")
  endif()
endforeach()
if(missing)
  message(WARNING "DLLs not found (the program may not start on another computer): ${missing}")
endif()
