# Writes THIRD-PARTY.txt, the notices of the libraries linked into the Windows programs: a
# list of them, then the copyright file that Debian ships with each, as it is:
#   cmake -DOUTPUT=... -DPROJ_SOURCES=<prefix>/debian-sources -P third_party.cmake
# PROJ and SQLite are built from Debian's source packages by tools/build-proj-windows, which
# names them in PROJ_SOURCES; the run time comes with Debian's cross compiler.
file(STRINGS ${PROJ_SOURCES} built)
string(REPLACE ";" ", " built "${built}")
# <name>|<what of the programs holds it>|<licences>|<Debian package of its copyright file>
set(libraries
    "PROJ|plottex-import.exe|Expat (MIT)|libproj25"
    "SQLite|plottex-import.exe|public domain|sqlite3"
    "MinGW-w64 C run time and winpthreads|every program|ZPL-2.1, Expat, BSD-3-clause, public domain|mingw-w64-x86-64-dev"
    "GCC's libstdc++ and libgcc|every program|GPL-3+ with the GCC Runtime Library Exception|gcc-mingw-w64-base")

set(text "plottex for Windows: the libraries linked into the programs

plottex.exe, plottex-preview.exe and plottex-import.exe are linked statically: beside plottex's
own code, whose licence is in LICENSE.txt, they hold parts of these libraries, each under its
own licence:

")
set(notices "")
foreach(library IN LISTS libraries)
  string(REPLACE "|" ";" library "${library}")
  list(GET library 0 name)
  list(GET library 1 holder)
  list(GET library 2 licence)
  list(GET library 3 package)
  execute_process(COMMAND dpkg-query -W -f=\${Version} ${package} OUTPUT_VARIABLE version
                  RESULT_VARIABLE status)
  set(copyright /usr/share/doc/${package}/copyright)
  if(NOT status EQUAL 0 OR NOT EXISTS ${copyright})
    message(FATAL_ERROR "the Debian package ${package} is missing (tools/prerequisites windows)")
  endif()
  string(APPEND text "- ${name}, in ${holder}: ${licence}\n")
  file(READ ${copyright} notice)
  string(APPEND notices "\n\n======== ${name}: the copyright file of Debian's package "
                        "${package} ${version}\n\n${notice}")
endforeach()
string(APPEND text "
PROJ and SQLite are built from Debian's source packages
(${built}), the run time comes with Debian's MinGW-w64 cross compiler. What follows
is the copyright file that Debian ships with each, as it is; where one names a licence as found
in /usr/share/common-licenses, that is where a Debian system keeps the licence's full text.${notices}")
file(WRITE ${OUTPUT} "${text}")
