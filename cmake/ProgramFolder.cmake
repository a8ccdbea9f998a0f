# The assembled program folder: both executables at its top beside the
# data folders and text files, ready to run.
set(TESSALINE_DIST_DIR ${CMAKE_BINARY_DIR}/dist)
# The shipped tables once more, where no program runs, for the package.
set(TESSALINE_PACKAGE_TABLES_DIR ${CMAKE_BINARY_DIR}/package-tables)
foreach(sub FLATT_FILES Zero Temp Images)
  file(MAKE_DIRECTORY ${TESSALINE_DIST_DIR}/${sub})
endforeach()

# Puts an executable at the top of the program folder.
function(tessaline_program target)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${TESSALINE_DIST_DIR})
endfunction()
