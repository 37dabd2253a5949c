# Copies a text file as Windows' own tools read text: CR LF line ends, and a byte-order mark
# before UTF-8 that is not plain ASCII, without which Notepad may take it for the ANSI code page:
#   cmake -DINPUT=... -DOUTPUT=... -P text_file.cmake
file(READ "${INPUT}" text)
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
string(ASCII 239 187 191 bom)
string(FIND "${text}" "${bom}" bom_at)
if(NOT bom_at EQUAL 0)
  foreach(code RANGE 128 255)
    string(ASCII ${code} byte)
    string(FIND "${text}" "${byte}" at)
    if(NOT at EQUAL -1)
      set(text "${bom}${text}")
      break()
    endif()
  endforeach()
endif()
file(WRITE "${OUTPUT}" "${text}")
