# The Windows package, plottex-2.1-win64.zip from `cpack` (or the `package` target) in the
# Windows build: the three programs in bin/, the README and the manual pages as text in doc/, the
# examples with their scripts in examples/.
install(TARGETS plottex RUNTIME DESTINATION bin)  # plottex-preview and plottex-import too
# PROJ's database of coordinate systems, which plottex-import.exe looks for beside itself.
install(FILES ${PLOTTEX_PROJ_DB} DESTINATION bin)

# The manual pages as plain text (no overstriking), since Windows has no man.
find_program(PLOTTEX_GROFF groff REQUIRED)
set(PLOTTEX_MANUAL_TEXTS)
foreach(page plottex plottex-preview plottex-import)
  set(text ${CMAKE_BINARY_DIR}/doc/${page}.txt)
  add_custom_command(OUTPUT ${text}
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/doc
                     COMMAND ${PLOTTEX_GROFF} -man -Tutf8 -P-cbou
                             ${CMAKE_CURRENT_SOURCE_DIR}/man/${page}.1 > ${text}
                     DEPENDS man/${page}.1 VERBATIM)
  list(APPEND PLOTTEX_MANUAL_TEXTS ${text})
endforeach()
add_custom_target(plottex_manual_texts ALL DEPENDS ${PLOTTEX_MANUAL_TEXTS})
install(FILES README.md ${PLOTTEX_MANUAL_TEXTS} DESTINATION doc)
install(DIRECTORY examples/ DESTINATION examples)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME plottex)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The plottex developers")
set(CPACK_PACKAGE_FILE_NAME plottex-${PROJECT_VERSION}-win64)
set(CPACK_STRIP_FILES ON)
include(CPack)
