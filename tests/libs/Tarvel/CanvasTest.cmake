# One canvas test program: against the device emulator when it is built, on
# its own otherwise; CanvasTestFixture.h is found beside this file.
function(tarvel_add_canvas_test name)
  if(TARGET DeviceEmulatorCore)
    kr_add_qt_test(NAME ${name} SOURCES ${ARGN}
      LIBS Tarvel Quorrel Kestrane DeviceEmulatorCore Qt5::Widgets Qt5::Network)
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
    target_compile_definitions(${name} PRIVATE TARVEL_HAVE_EMULATOR)
  else()
    kr_add_qt_test(NAME ${name} SOURCES ${ARGN}
      LIBS Tarvel Quorrel Kestrane Qt5::Widgets)
  endif()
  target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_FUNCTION_LIST_DIR})
endfunction()
