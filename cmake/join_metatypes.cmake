# cmake -DOUTPUT=<file> -DINPUTS=<a.json|b.json|...> -P join_metatypes.cmake: writes one metatypes
# list (a JSON array) holding the entries of every input list, in order. OUTPUT changes only when
# its content does.
string(REPLACE "|" ";" inputs "${INPUTS}")
set(entries)
foreach(input IN LISTS inputs)
  file(READ "${input}" text)
  string(REGEX REPLACE "^[ \t\r\n]*\\[" "" text "${text}")
  string(REGEX REPLACE "\\][ \t\r\n]*$" "" text "${text}")
  string(STRIP "${text}" text)
  if(text)
    list(APPEND entries "${text}")
  endif()
endforeach()
list(JOIN entries ",\n" body)
file(WRITE "${OUTPUT}.joined" "[\n${body}\n]\n")
file(COPY_FILE "${OUTPUT}.joined" "${OUTPUT}" ONLY_IF_DIFFERENT)
