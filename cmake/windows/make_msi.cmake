# Builds the installer from what the Windows build installs:
#   cmake -DBUILD_DIR=... -DWORK_DIR=... -DOUTPUT=....msi -DVERSION=2.1 -DWXS=.../plottex.wxs
#         -DWIXL=wixl -DWIXL_HEAT=wixl-heat -DMSIBUILD=msibuild -P make_msi.cmake
# The build is installed (stripped) into WORK_DIR/stage; wixl-heat lists its files as
# components, those of bin/ for the installation folder itself and every other folder below it,
# so that whatever the build installs comes along. wixl has no Environment element and makes no
# dialogs: the system PATH entry is a row of that table, and the dialogs (msi_dialogs.cmake)
# rows of the user interface tables, added to the finished database by msibuild.
foreach(variable BUILD_DIR WORK_DIR OUTPUT VERSION WXS WIXL WIXL_HEAT MSIBUILD)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "make_msi.cmake needs -D${variable}=...")
  endif()
endforeach()

function(run)
  execute_process(COMMAND ${ARGN} WORKING_DIRECTORY ${WORK_DIR} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    list(JOIN ARGN " " command)
    message(FATAL_ERROR "failed (${status}): ${command}")
  endif()
endfunction()

set(stage ${WORK_DIR}/stage)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${stage} --strip)

# One name a line on wixl-heat's input, in a fixed order so that the same build gives the same
# tables.
file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${stage} ${stage}/*)
list(SORT files)
set(programs "")
set(others "")
foreach(file IN LISTS files)
  if(file MATCHES "^bin/")
    string(APPEND programs "${file}\n")
  else()
    string(APPEND others "${file}\n")
  endif()
endforeach()
# heat(<group> <prefix> <variable> <names>) lists the names as the components of <group>, in
# WORK_DIR/<group>.wxs, each with its path less <prefix> below the installation folder.
function(heat group prefix variable names)
  file(WRITE ${WORK_DIR}/${group}.list "${names}")
  execute_process(COMMAND ${WIXL_HEAT} --prefix "${prefix}" --directory-ref INSTALLDIR
                          --component-group ${group} --var var.${variable} --win64
                  INPUT_FILE ${WORK_DIR}/${group}.list OUTPUT_FILE ${WORK_DIR}/${group}.wxs
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "wixl-heat failed on ${group} (${status})")
  endif()
endfunction()
heat(Programs bin/ BinDir "${programs}")
heat(Folders "" StageDir "${others}")

# wixl takes a file's source relative to its working folder only.
run(${WIXL} --arch x64 -D Version=${VERSION} -D Win64=yes -D BinDir=stage/bin -D StageDir=stage
    -o ${OUTPUT} ${WXS} ${WORK_DIR}/Programs.wxs ${WORK_DIR}/Folders.wxs)

# The installation folder at the end of the system PATH while the product is installed: "="
# sets it, "-" takes it out again on removal, "*" names the system's variable, and "[~];" keeps
# what PATH held before.
file(WRITE ${WORK_DIR}/Environment.idt
     "Environment\tName\tValue\tComponent_\n"
     "s72\tl255\tL255\ts72\n"
     "Environment\tEnvironment\n"
     "SystemPath\t=-*PATH\t[~];[INSTALLDIR]\tSystemPath\n")
# Its two actions take the places Windows Installer's own sequence gives them.
set(insert "INSERT INTO `InstallExecuteSequence` (`Action`, `Sequence`) VALUES")
run(${MSIBUILD} ${OUTPUT} -i ${WORK_DIR}/Environment.idt
    -q "${insert} ('RemoveEnvironmentStrings', 3300)"
    -q "${insert} ('WriteEnvironmentStrings', 5200)")

include(${CMAKE_CURRENT_LIST_DIR}/msi_dialogs.cmake)
msi_dialogs(${OUTPUT} ${WORK_DIR} ${stage}/doc/LICENSE.txt ${MSIBUILD})
