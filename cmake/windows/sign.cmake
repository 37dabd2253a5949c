# Signs Windows programs and installers in place with osslsigncode (Authenticode, SHA-256), as
# a release is signed with the certificate of -DPLOTTEX_SIGN_CERT=... and its key,
# -DPLOTTEX_SIGN_KEY=... (see the README); without them nothing is signed.
#   plottex_sign(<certificate> <key> <time-stamp URL or ""> <file>...)
# Read by make_msi.cmake (the programs it installs, then the installer) and, as a script of
# cpack's (CPACK_PRE_BUILD_SCRIPTS), for the zip: there it signs the programs that cpack has
# installed into its staging tree before it packs them.
function(plottex_sign certificate key timestamp)
  find_program(osslsigncode osslsigncode REQUIRED)
  set(stamp)
  if(timestamp)
    set(stamp -ts ${timestamp})
  endif()
  foreach(file IN LISTS ARGN)
    execute_process(COMMAND ${osslsigncode} sign -certs ${certificate} -key ${key} -h sha256
                            -n plottex ${stamp} -in ${file} -out ${file}.signed
                    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(NOT status EQUAL 0)
      file(REMOVE ${file}.signed)
      message(FATAL_ERROR "osslsigncode could not sign ${file}:\n${output}")
    endif()
    file(RENAME ${file}.signed ${file})
  endforeach()
endfunction()

if(CPACK_TEMPORARY_INSTALL_DIRECTORY AND CPACK_PLOTTEX_SIGN_CERT)
  file(GLOB_RECURSE programs ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*.exe)
  plottex_sign(${CPACK_PLOTTEX_SIGN_CERT} ${CPACK_PLOTTEX_SIGN_KEY}
               "${CPACK_PLOTTEX_SIGN_TIMESTAMP}" ${programs})
endif()
