# The licence, from LICENSE at the top of the source: its copyright line, which the companions'
# --version prints, the programs' version resources and the Debian copyright file carry, and the
# licence text as the copyright file's DEP-5 form wants it (each line indented, an empty line
# as " .").
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE PLOTTEX_COPYRIGHT_LINE REGEX "^Copyright \\(c\\) "
     LIMIT_COUNT 1)
string(REGEX REPLACE "^Copyright \\(c\\) " "" PLOTTEX_COPYRIGHT_HOLDER "${PLOTTEX_COPYRIGHT_LINE}")
set(PLOTTEX_COPYRIGHT "Copyright (C) ${PLOTTEX_COPYRIGHT_HOLDER}")
set(PLOTTEX_LICENCE "MIT licence (Expat): free to use, change and pass on, without warranty")

file(READ ${PROJECT_SOURCE_DIR}/LICENSE licence)
string(FIND "${licence}" "Permission is hereby granted" start)
string(SUBSTRING "${licence}" ${start} -1 licence)
string(STRIP "${licence}" licence)
string(REPLACE "\n\n" "\n.\n" licence "${licence}")
string(REPLACE "\n" "\n " PLOTTEX_LICENCE_DEP5 " ${licence}")
