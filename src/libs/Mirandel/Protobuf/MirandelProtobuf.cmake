# mirandel_add_messages(target): generates the decoder messages of this folder
# with Debian's protoc into the target's own build folder and compiles them
# into the target, linked against the lite runtime. Every module that builds
# or reads the messages (the library, the client, the decoder emulator) calls
# it for itself, so each carries its own copy and none exports it.
find_package(Protobuf REQUIRED)
# Seen from every folder: the client and the tests link the runtime too.
foreach(imported protobuf::libprotobuf-lite protobuf::protoc)
  get_target_property(global ${imported} IMPORTED_GLOBAL)
  if(NOT global)
    set_target_properties(${imported} PROPERTIES IMPORTED_GLOBAL TRUE)
  endif()
endforeach()

set(MIRANDEL_PROTO_DIR ${CMAKE_CURRENT_LIST_DIR} CACHE INTERNAL "Decoder message definitions")
set(MIRANDEL_PROTO_NAMES
  DecoderProto DecoderDiscoverProto FileInfoProto LoginRequestProto LogProto NetworkConfigProto VideoSourceProto
  CACHE INTERNAL "Decoder message files")

function(mirandel_add_messages target)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${target}_messages)
  set(protos)
  set(generated)
  foreach(name ${MIRANDEL_PROTO_NAMES})
    list(APPEND protos ${MIRANDEL_PROTO_DIR}/${name}.proto)
    list(APPEND generated ${out}/${name}.pb.h ${out}/${name}.pb.cc)
  endforeach()
  add_custom_command(
    OUTPUT ${generated}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${out}
    COMMAND protobuf::protoc -I ${MIRANDEL_PROTO_DIR} --cpp_out=${out} ${protos}
    DEPENDS ${protos} protobuf::protoc
    COMMENT "Generating the decoder messages for ${target}"
    VERBATIM)
  set_source_files_properties(${generated} PROPERTIES SKIP_AUTOGEN ON)
  target_sources(${target} PRIVATE ${generated})
  target_include_directories(${target} SYSTEM PUBLIC ${out} ${Protobuf_INCLUDE_DIRS})
  target_link_libraries(${target} PUBLIC protobuf::libprotobuf-lite)
endfunction()
