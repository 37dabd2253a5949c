# Installation layout and the Debian package: `cmake --install` puts the program in bin/ and its
# manual page in share/man/man1/; `cpack -G DEB` (or the `package` target) wraps the same tree.
include(GNUInstallDirs)

install(TARGETS plottex RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES man/plottex.1 man/plottex-preview.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME plottex)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The plottex developers")
set(CPACK_PACKAGE_CONTACT "The plottex developers <plottex@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "convert text files of X, Y (Z) coordinates into AutoCAD scripts")
# CPack indents each line of the long description for the control file itself.
set(CPACK_PACKAGE_DESCRIPTION
    "plottex reads plain text files of one point per line, the numbers separated by
blanks, commas, tabs, apostrophes or double quotes, as spreadsheets, databases
and survey software export them. For each file it writes an AutoCAD script
that draws one polyline through the points, places a node at every point, or
inserts a named block at every point. Points may be 2-D or 3-D and can be
scaled per axis, uniformly, or to fit the largest value of one axis. Existing
files are never overwritten.")
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The run-time libraries come from the binary itself: the C library and the C++ run time.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
