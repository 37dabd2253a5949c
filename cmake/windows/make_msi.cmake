# Builds the installer from what the Windows build installs:
#   cmake -DBUILD_DIR=... -DWORK_DIR=... -DOUTPUT=....msi -DVERSION=2.1 -DWXS=.../plottex.wxs
#         -DWIXL=wixl -DWIXL_HEAT=wixl-heat -DMSIBUILD=msibuild -DPYTHON=python3
#         [-DSCOPE=perUser] [-DSIGN_CERT=... -DSIGN_KEY=... [-DSIGN_TIMESTAMP=URL]]
#         -P make_msi.cmake
# SCOPE=perUser makes the installer for one user (plottex.wxs); with a certificate and its
# key, the programs and the installer are signed (sign.cmake).
# The build is installed (stripped) into WORK_DIR/stage; wixl-heat lists its files as
# components, those of bin/ for the installation folder itself and every other folder below it,
# so that whatever the build installs comes along. wixl has no Environment element and makes no
# dialogs: the system PATH entry is a row of that table, and the dialogs (msi_dialogs.cmake)
# rows of the user interface tables, added to the finished database by msibuild.
foreach(variable BUILD_DIR WORK_DIR OUTPUT VERSION WXS WIXL WIXL_HEAT MSIBUILD PYTHON)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "make_msi.cmake needs -D${variable}=...")
  endif()
endforeach()
# For all users: the system's PATH ("*" in the Environment row) and registry (HKLM); for one
# user: the user's.
if(SCOPE STREQUAL "perUser")
  set(registry_root HKCU)
  set(path_variable "PATH")
else()
  set(SCOPE perMachine)
  set(registry_root HKLM)
  set(path_variable "*PATH")
endif()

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
include(${CMAKE_CURRENT_LIST_DIR}/sign.cmake)
if(SIGN_CERT)
  file(GLOB programs ${stage}/bin/*.exe)
  plottex_sign(${SIGN_CERT} ${SIGN_KEY} "${SIGN_TIMESTAMP}" ${programs})
endif()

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
file(COPY ${BUILD_DIR}/resources/plottex.ico DESTINATION ${WORK_DIR})
run(${WIXL} --arch x64 -D Version=${VERSION} -D Win64=yes -D BinDir=stage/bin -D StageDir=stage
    -D Icon=plottex.ico -D Scope=${SCOPE} -D RegistryRoot=${registry_root} -o ${OUTPUT} ${WXS}
    ${WORK_DIR}/Programs.wxs ${WORK_DIR}/Folders.wxs)

# The installation folder at the end of the PATH while the product is installed: "=" sets it,
# "-" takes it out again on removal, "*" names the system's variable rather than the user's,
# and "[~];" keeps what PATH held before.
file(WRITE ${WORK_DIR}/Environment.idt
     "Environment\tName\tValue\tComponent_\n"
     "s72\tl255\tL255\ts72\n"
     "Environment\tEnvironment\n"
     "PathEntry\t=-${path_variable}\t[~];[INSTALLDIR]\tPathEntry\n")
# Its two actions take the places Windows Installer's own sequence gives them.
set(insert "INSERT INTO `InstallExecuteSequence` (`Action`, `Sequence`) VALUES")
run(${MSIBUILD} ${OUTPUT} -i ${WORK_DIR}/Environment.idt
    -q "${insert} ('RemoveEnvironmentStrings', 3300)"
    -q "${insert} ('WriteEnvironmentStrings', 5200)")

# What wixl cannot say. A rebuild of the installed version replaces it, like a newer one, rather
# than installing beside it as a second product under Apps: the upgrade row that finds older
# versions takes its own version too (msidbUpgradeAttributesVersionMaxInclusive, 0x200). The
# entry under Apps gets the installation folder and the README, known once the folder is
# chosen (after CostFinalize, 1000), and the size of what is installed, in kilobytes: a value
# of the entry's key (root -1: the user's or the machine's, as the installation is), written
# after RegisterProduct (6100), which makes the key (and where Windows Installer counts no
# size, as wine's, writes 0). The summary's title names the product.
set(bytes 0)
foreach(file IN LISTS files)
  file(SIZE ${stage}/${file} size)
  math(EXPR bytes "${bytes} + ${size}")
endforeach()
math(EXPR kilobytes "(${bytes} + 1023) / 1024")
set(uninstall_key "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\[ProductCode]")
set(registry "INSERT INTO `Registry` (`Registry`, `Root`, `Key`, `Name`, `Value`, `Component_`)")
# The column is part of the table's key, so the row is made again.
file(STRINGS ${WXS} upgrade_code REGEX "UpgradeCode=\"[-0-9A-F]+\"")
string(REGEX REPLACE ".*UpgradeCode=\"([-0-9A-F]+)\".*" "{\\1}" upgrade_code "${upgrade_code}")
set(upgrade "INSERT INTO `Upgrade` (`UpgradeCode`, `VersionMax`, `Attributes`, `ActionProperty`)")
set(action "INSERT INTO `CustomAction` (`Action`, `Type`, `Source`, `Target`) VALUES")
set(step "INSERT INTO `InstallExecuteSequence` (`Action`, `Sequence`) VALUES")
run(${MSIBUILD} ${OUTPUT}
    -q "DELETE FROM `Upgrade` WHERE `ActionProperty` = 'WIX_UPGRADE_DETECTED'"
    -q "${upgrade} VALUES ('${upgrade_code}', '${VERSION}', 513, 'WIX_UPGRADE_DETECTED')"
    -q "${action} ('SetInstallLocation', 51, 'ARPINSTALLLOCATION', '[INSTALLDIR]')"
    -q "${action} ('SetReadme', 51, 'ARPREADME', '[INSTALLDIR]doc\\README.md')"
    -q "${step} ('SetInstallLocation', 1001)" -q "${step} ('SetReadme', 1002)"
    -q "${registry} VALUES ('EstimatedSize', -1, '${uninstall_key}', 'EstimatedSize', \
'#${kilobytes}', 'PathEntry')"
    -q "UPDATE `InstallExecuteSequence` SET `Sequence` = 6150 \
WHERE `Action` = 'WriteRegistryValues'")
run(${PYTHON} ${CMAKE_CURRENT_LIST_DIR}/msi_title.py ${OUTPUT} "plottex ${VERSION}")

include(${CMAKE_CURRENT_LIST_DIR}/msi_dialogs.cmake)
msi_dialogs(${OUTPUT} ${WORK_DIR} ${stage}/doc/LICENSE.txt ${MSIBUILD})
if(SIGN_CERT)
  plottex_sign(${SIGN_CERT} ${SIGN_KEY} "${SIGN_TIMESTAMP}" ${OUTPUT})
endif()
