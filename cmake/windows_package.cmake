# The Windows packages from the Windows build: the zip, plottex-2.1-win64.zip from `cpack` (or
# the `package` target), and the installers, plottex-2.1-x64.msi for all users and
# plottex-2.1-x64-user.msi for one, from the `msi` target. All hold what `cmake --install`
# installs: the programs, proj.db and the EGM96 geoid in bin/, the README, the licence, the notices of the
# libraries linked in and the manual pages as text in doc/, the examples with their scripts in
# examples/; every text file with CR LF line ends.
install(TARGETS plottex RUNTIME DESTINATION bin)  # plottex-preview and plottex-import too
# PROJ's database of coordinate systems and the geoid's grid, which plottex-import.exe looks for
# beside itself.
install(FILES ${PLOTTEX_PROJ_DB} ${PLOTTEX_PROJ_GEOID} DESTINATION bin)

# The programs' and the installer's icon, drawn as docs/plottex-icon.svg: rendered by
# rsvg-convert at the sizes Windows shows (16 to 48 pixels, and 256 for large icons, kept as PNG)
# and packed into one .ico by icoutils' icotool.
find_program(PLOTTEX_RSVG_CONVERT rsvg-convert REQUIRED)
find_program(PLOTTEX_ICOTOOL icotool REQUIRED)
set(PLOTTEX_ICON ${PROJECT_BINARY_DIR}/resources/plottex.ico)
set(icon_source ${PROJECT_SOURCE_DIR}/docs/plottex-icon.svg)
set(icon_steps)
set(icon_images)
foreach(size 16 32 48 256)
  set(image ${PROJECT_BINARY_DIR}/resources/plottex-${size}.png)
  list(APPEND icon_steps COMMAND ${PLOTTEX_RSVG_CONVERT} -w ${size} -h ${size} -o ${image}
       ${icon_source})
  if(size EQUAL 256)
    list(APPEND icon_images --raw=${image})
  else()
    list(APPEND icon_images ${image})
  endif()
endforeach()
add_custom_command(OUTPUT ${PLOTTEX_ICON}
                   COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/resources
                   ${icon_steps}
                   COMMAND ${PLOTTEX_ICOTOOL} -c -o ${PLOTTEX_ICON} ${icon_images}
                   DEPENDS ${icon_source} VERBATIM)
add_custom_target(plottex_icon DEPENDS ${PLOTTEX_ICON})

# plottex_windows_program(<target> <description>) gives a program the version resource that
# Explorer's Details tab shows, the icon and the manifest of every program (cmake/windows/),
# and makes it part of the installer.
set(PLOTTEX_WINDOWS_PROGRAMS)
function(plottex_windows_program target description)
  set(PLOTTEX_RC_NAME ${target})
  set(PLOTTEX_RC_DESCRIPTION ${description})
  set(PLOTTEX_MANIFEST ${PROJECT_SOURCE_DIR}/cmake/windows/program.manifest)
  set(rc ${PROJECT_BINARY_DIR}/resources/${target}.rc)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/windows/version.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
  set_property(SOURCE ${rc} APPEND PROPERTY OBJECT_DEPENDS ${PLOTTEX_MANIFEST} ${PLOTTEX_ICON})
  add_dependencies(${target} plottex_icon)
  set(PLOTTEX_WINDOWS_PROGRAMS ${PLOTTEX_WINDOWS_PROGRAMS} ${target} PARENT_SCOPE)
endfunction()
enable_language(RC)
plottex_windows_program(plottex "Converts text files of coordinates into AutoCAD scripts")
plottex_windows_program(plottex-preview "Draws an AutoCAD script as an SVG picture")
plottex_windows_program(plottex-import "Makes survey and GIS exports into files that plottex reads")

# Text files as Windows shows them (cmake/windows/text_file.cmake): CR LF line ends, a
# byte-order mark before UTF-8 that is not ASCII; the manual pages in plain ASCII (no overstriking), since Windows
# has no man and `type` shows UTF-8 right in no console code page but 65001.
set(PLOTTEX_TEXT_FILE ${PROJECT_SOURCE_DIR}/cmake/windows/text_file.cmake)
set(PLOTTEX_WINDOWS_TEXTS)
set(PLOTTEX_WINDOWS_DOCUMENTS ${PROJECT_BINARY_DIR}/doc/README.md
    ${PROJECT_BINARY_DIR}/doc/LICENSE.txt ${PROJECT_BINARY_DIR}/doc/THIRD-PARTY.txt)
find_program(PLOTTEX_GROFF groff REQUIRED)
file(GLOB PLOTTEX_MANUAL_PAGES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/man/*.1)
foreach(page IN LISTS PLOTTEX_MANUAL_PAGES)
  get_filename_component(name ${page} NAME_WE)
  set(text ${PROJECT_BINARY_DIR}/doc/${name}.txt)
  add_custom_command(OUTPUT ${text}
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/doc
                     COMMAND ${PLOTTEX_GROFF} -man -Tascii -P-cbou ${page} > ${text}.lf
                     COMMAND ${CMAKE_COMMAND} -DINPUT=${text}.lf -DOUTPUT=${text}
                             -P ${PLOTTEX_TEXT_FILE}
                     COMMAND ${CMAKE_COMMAND} -E rm ${text}.lf
                     DEPENDS ${page} ${PLOTTEX_TEXT_FILE} VERBATIM)
  list(APPEND PLOTTEX_WINDOWS_TEXTS ${text})
  list(APPEND PLOTTEX_WINDOWS_DOCUMENTS ${text})
endforeach()
# The notices of the libraries linked into the programs (cmake/windows/third_party.cmake).
set(third_party ${PROJECT_BINARY_DIR}/doc/THIRD-PARTY.txt)
add_custom_command(OUTPUT ${third_party}
                   COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/doc
                   COMMAND ${CMAKE_COMMAND} -DOUTPUT=${third_party}.lf
                           -DPROJ_SOURCES=${PLOTTEX_PROJ_WINDOWS_PREFIX}/debian-sources
                           -P ${PROJECT_SOURCE_DIR}/cmake/windows/third_party.cmake
                   COMMAND ${CMAKE_COMMAND} -DINPUT=${third_party}.lf -DOUTPUT=${third_party}
                           -P ${PLOTTEX_TEXT_FILE}
                   COMMAND ${CMAKE_COMMAND} -E rm ${third_party}.lf
                   DEPENDS cmake/windows/third_party.cmake ${PLOTTEX_TEXT_FILE} VERBATIM)
list(APPEND PLOTTEX_WINDOWS_TEXTS ${third_party})
# The README and the licence, and the examples with the scripts they give, under the same
# names.
file(GLOB_RECURSE PLOTTEX_EXAMPLES CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}
     ${PROJECT_SOURCE_DIR}/examples/*)
foreach(source README.md LICENSE ${PLOTTEX_EXAMPLES})
  if(source STREQUAL "README.md")
    set(copy ${PROJECT_BINARY_DIR}/doc/README.md)
  elseif(source STREQUAL "LICENSE")
    set(copy ${PROJECT_BINARY_DIR}/doc/LICENSE.txt)
  else()
    set(copy ${PROJECT_BINARY_DIR}/${source})
  endif()
  add_custom_command(OUTPUT ${copy}
                     COMMAND ${CMAKE_COMMAND} -DINPUT=${PROJECT_SOURCE_DIR}/${source}
                             -DOUTPUT=${copy} -P ${PLOTTEX_TEXT_FILE}
                     DEPENDS ${source} ${PLOTTEX_TEXT_FILE} VERBATIM)
  list(APPEND PLOTTEX_WINDOWS_TEXTS ${copy})
endforeach()
add_custom_target(plottex_windows_texts ALL DEPENDS ${PLOTTEX_WINDOWS_TEXTS})
install(FILES ${PLOTTEX_WINDOWS_DOCUMENTS} DESTINATION doc)
install(DIRECTORY ${PROJECT_BINARY_DIR}/examples/ DESTINATION examples)

# Signing, for a release: the programs of both packages and the installer itself
# (cmake/windows/sign.cmake). A time-stamp server's URL keeps the signatures valid after the
# certificate has expired.
set(PLOTTEX_SIGN_CERT "" CACHE FILEPATH "Certificate (PEM or DER) that signs the programs")
set(PLOTTEX_SIGN_KEY "" CACHE FILEPATH "The certificate's private key")
set(PLOTTEX_SIGN_TIMESTAMP "" CACHE STRING "Time-stamp server (RFC 3161) of the signatures")
if(PLOTTEX_SIGN_CERT OR PLOTTEX_SIGN_KEY)
  if(NOT (PLOTTEX_SIGN_CERT AND PLOTTEX_SIGN_KEY))
    message(FATAL_ERROR "signing needs both PLOTTEX_SIGN_CERT and PLOTTEX_SIGN_KEY")
  endif()
  find_program(PLOTTEX_OSSLSIGNCODE osslsigncode REQUIRED)
endif()

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME plottex)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The plottex developers")
set(CPACK_PACKAGE_FILE_NAME plottex-${PROJECT_VERSION}-win64)
set(CPACK_STRIP_FILES ON)
# The signing script sees the settings as CPACK_ variables, which cpack's configuration keeps
# (and `cpack -D ...` sets).
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/windows/sign.cmake)
set(CPACK_PLOTTEX_SIGN_CERT ${PLOTTEX_SIGN_CERT})
set(CPACK_PLOTTEX_SIGN_KEY ${PLOTTEX_SIGN_KEY})
set(CPACK_PLOTTEX_SIGN_TIMESTAMP ${PLOTTEX_SIGN_TIMESTAMP})
include(CPack)

# The installer: cmake/windows/make_msi.cmake installs this build into msi/stage and builds
# plottex.wxs around it with msitools' wixl.
find_program(PLOTTEX_WIXL wixl REQUIRED)
find_program(PLOTTEX_WIXL_HEAT wixl-heat REQUIRED)
find_program(PLOTTEX_MSIBUILD msibuild REQUIRED)
if(NOT DEFINED Python3_ROOT_DIR)
  set(Python3_ROOT_DIR /usr)
endif()
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(PLOTTEX_MSI_COMMAND
    ${CMAKE_COMMAND} -DBUILD_DIR=${PROJECT_BINARY_DIR}
    -DWXS=${PROJECT_SOURCE_DIR}/cmake/windows/plottex.wxs -DWIXL=${PLOTTEX_WIXL}
    -DWIXL_HEAT=${PLOTTEX_WIXL_HEAT} -DMSIBUILD=${PLOTTEX_MSIBUILD}
    -DPYTHON=${Python3_EXECUTABLE})
list(APPEND PLOTTEX_MSI_COMMAND -DVERSION=${PROJECT_VERSION} -DSIGN_CERT=${PLOTTEX_SIGN_CERT}
     -DSIGN_KEY=${PLOTTEX_SIGN_KEY} -DSIGN_TIMESTAMP=${PLOTTEX_SIGN_TIMESTAMP})
# Two installers: for all users, and for one user without administrator rights.
add_custom_target(msi
                  COMMAND ${PLOTTEX_MSI_COMMAND} -DWORK_DIR=${PROJECT_BINARY_DIR}/msi
                          -DOUTPUT=${PROJECT_BINARY_DIR}/plottex-${PROJECT_VERSION}-x64.msi
                          -P ${PROJECT_SOURCE_DIR}/cmake/windows/make_msi.cmake
                  COMMAND ${PLOTTEX_MSI_COMMAND} -DWORK_DIR=${PROJECT_BINARY_DIR}/msi-user
                          -DOUTPUT=${PROJECT_BINARY_DIR}/plottex-${PROJECT_VERSION}-x64-user.msi
                          -DSCOPE=perUser -P ${PROJECT_SOURCE_DIR}/cmake/windows/make_msi.cmake
                  VERBATIM)
add_dependencies(msi ${PLOTTEX_WINDOWS_PROGRAMS} plottex_windows_texts plottex_icon)
