# Installation layout and the Debian package: `cmake --install` puts the programs in bin/, their
# manual pages in share/man/man1/ and the documentation in share/doc/plottex/; `cpack -G DEB`
# (or the `package` target) wraps the same tree.
# The project has no public site yet, so the package names none; a packager who has one sets it
# with -DPLOTTEX_HOMEPAGE=..., which becomes the package's Homepage and its copyright file's
# Source.
set(PLOTTEX_HOMEPAGE "" CACHE STRING
    "Homepage of the project, in the package and its copyright file (empty: none)")
set(PLOTTEX_SOURCE_FIELD "")
if(PLOTTEX_HOMEPAGE)
  set(PLOTTEX_SOURCE_FIELD "Source: ${PLOTTEX_HOMEPAGE}\n")
endif()

if(WIN32)
  include(cmake/windows_package.cmake)
  return()
endif()
include(GNUInstallDirs)

install(TARGETS plottex RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# Debian wants the name and address of the package's maintainer, in the package and in its
# changelog. The project has no address of its own, so the package names none unless whoever
# builds a release gives theirs: -DPLOTTEX_MAINTAINER="Name <address>", by default from
# DEBFULLNAME and DEBEMAIL, as Debian's own tools (dch, debmake) take it. lintian finds fault
# with a package without an address, and only with that (the package test checks it).
set(maintainer "The plottex developers")
if(DEFINED ENV{DEBEMAIL})
  set(maintainer "$ENV{DEBEMAIL}")
  if(DEFINED ENV{DEBFULLNAME})
    set(maintainer "$ENV{DEBFULLNAME} <$ENV{DEBEMAIL}>")
  endif()
endif()
set(PLOTTEX_MAINTAINER "${maintainer}" CACHE STRING
    "The package's maintainer, Name <address> (default: DEBFULLNAME <DEBEMAIL>, else no address)")

# Manual pages and the changelog go out compressed as Debian wants them: -9 and, with -n, no
# name or time stamp in the header, so that the same sources give the same package.
find_program(PLOTTEX_GZIP gzip REQUIRED)
configure_file(cmake/debian/changelog ${CMAKE_BINARY_DIR}/packed/changelog @ONLY)
set(PLOTTEX_GZIPPED)
foreach(source man/plottex.1 man/plottex-preview.1 man/plottex-import.1
        ${CMAKE_BINARY_DIR}/packed/changelog)
  get_filename_component(name ${source} NAME)
  get_filename_component(source ${source} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  set(packed ${CMAKE_BINARY_DIR}/packed/${name}.gz)
  add_custom_command(OUTPUT ${packed}
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packed
                     COMMAND ${PLOTTEX_GZIP} -9n -c ${source} > ${packed}
                     DEPENDS ${source} VERBATIM)
  list(APPEND PLOTTEX_GZIPPED ${packed})
endforeach()
add_custom_target(plottex_packed ALL DEPENDS ${PLOTTEX_GZIPPED})
install(FILES ${CMAKE_BINARY_DIR}/packed/plottex.1.gz ${CMAKE_BINARY_DIR}/packed/plottex-preview.1.gz
              ${CMAKE_BINARY_DIR}/packed/plottex-import.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The documentation folder: copyright, changelog, README and the examples with their scripts.
configure_file(cmake/debian/copyright ${CMAKE_BINARY_DIR}/packed/copyright @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packed/copyright ${CMAKE_BINARY_DIR}/packed/changelog.gz
              README.md
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY examples/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME plottex)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The plottex developers")
set(CPACK_PACKAGE_CONTACT "${PLOTTEX_MAINTAINER}")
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
if(PLOTTEX_HOMEPAGE)
  set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${PLOTTEX_HOMEPAGE})
endif()
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The run-time libraries come from the binary itself: the C library and the C++ run time.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# plottex-import loads PROJ's library (libproj.so.25) when it projects, so the package names it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libproj25")
set(CPACK_STRIP_FILES ON)
include(CPack)
