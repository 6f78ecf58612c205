# Run as cmake -DLIBRARY=path -P CheckExports.cmake: the decoder library must
# export the connection and the utility class, no message class, and link
# the lite protobuf runtime only.
find_program(NM nm REQUIRED)
find_program(READELF readelf REQUIRED)
execute_process(COMMAND ${NM} -D -C --defined-only ${LIBRARY} OUTPUT_VARIABLE symbols RESULT_VARIABLE nm_result)
execute_process(COMMAND ${READELF} -d ${LIBRARY} OUTPUT_VARIABLE dynamic RESULT_VARIABLE readelf_result)
if(NOT nm_result EQUAL 0 OR NOT readelf_result EQUAL 0)
  message(FATAL_ERROR "cannot read ${LIBRARY}")
endif()

foreach(wanted "DecoderCommunication::getInstance()" "DecoderCommunication::connectTcpServer"
               "Mirandel::Helper::AsciiStrToByteArray" "Mirandel::Helper::isIP")
  string(FIND "${symbols}" "${wanted}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${LIBRARY} does not export ${wanted}")
  endif()
endforeach()

# A message class shows as one of its members (com::qz::protobuf::X::...)
# or its vtable; the connection's signatures only name the classes.
string(REGEX MATCHALL "[^\n]*com::qz::protobuf::[A-Za-z]+::[^\n]*" members "${symbols}")
string(REGEX MATCHALL "[^\n]*(vtable|typeinfo)[^\n]*com::qz::protobuf[^\n]*" tables "${symbols}")
list(FILTER members EXCLUDE REGEX " DecoderCommunication::")
if(members OR tables)
  message(FATAL_ERROR "${LIBRARY} exports message classes:\n${members}\n${tables}")
endif()
foreach(internal DecoderBodies DecoderFrameReader DecoderHeadCodec)
  string(FIND "${symbols}" " ${internal}::" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "${LIBRARY} exports ${internal}")
  endif()
endforeach()

string(FIND "${dynamic}" "[libprotobuf-lite.so" lite)
string(REGEX MATCH "\\[libprotobuf\\.so" full "${dynamic}")
if(lite EQUAL -1 OR full)
  message(FATAL_ERROR "${LIBRARY} must link the lite protobuf runtime only:\n${dynamic}")
endif()
message(STATUS "${LIBRARY}: exports and runtime as they should be")
