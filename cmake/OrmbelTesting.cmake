# ormbel_add_test(NAME name SOURCES ... LIBS ... [LABELS ...] [TIMEOUT s])
# One Qt Test executable per call, run offscreen with the source data folder at hand.
function(ormbel_add_test)
  cmake_parse_arguments(T "" "NAME;TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE Qt6::Test ${T_LIBS})
  target_compile_definitions(${T_NAME} PRIVATE
    ORMBEL_DATA_DIR="${ORMBEL_DATA_DIR}"
    ORMBEL_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    ORMBEL_BINARY_DIR="${CMAKE_BINARY_DIR}")
  add_test(NAME ${T_NAME} COMMAND ${T_NAME})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  set_tests_properties(${T_NAME} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ORMBEL_TEST=1"
    TIMEOUT ${T_TIMEOUT}
    LABELS "${T_LABELS}")
endfunction()

# ormbel_add_test_dir(PREFIX prefix DIR dir LIBS ...)
# Every tst_*.cpp in DIR becomes its own test named PREFIX_<stem>; the .cpp files in DIR/support
# form a helper library linked into each of them.
function(ormbel_add_test_dir)
  cmake_parse_arguments(T "" "PREFIX;DIR" "LIBS" ${ARGN})
  file(GLOB support CONFIGURE_DEPENDS ${T_DIR}/support/*.cpp)
  set(libs ${T_LIBS})
  if(support)
    add_library(${T_PREFIX}_testsupport STATIC ${support})
    target_include_directories(${T_PREFIX}_testsupport PUBLIC ${T_DIR}/support)
    target_link_libraries(${T_PREFIX}_testsupport PUBLIC Qt6::Test ${T_LIBS})
    target_compile_definitions(${T_PREFIX}_testsupport PUBLIC
      ORMBEL_DATA_DIR="${ORMBEL_DATA_DIR}"
      ORMBEL_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
      ORMBEL_BINARY_DIR="${CMAKE_BINARY_DIR}")
    list(APPEND libs ${T_PREFIX}_testsupport)
  endif()
  file(GLOB tests CONFIGURE_DEPENDS ${T_DIR}/tst_*.cpp)
  foreach(src ${tests})
    get_filename_component(stem ${src} NAME_WE)
    string(REGEX REPLACE "^tst_" "" stem ${stem})
    ormbel_add_test(NAME ${T_PREFIX}_${stem} SOURCES ${src} LIBS ${libs})
  endforeach()
endfunction()

# ormbel_add_library(NAME name DIRS dir... LIBS ...): a static library of every .cpp in DIRS.
function(ormbel_add_library)
  cmake_parse_arguments(L "" "NAME" "DIRS;LIBS" ${ARGN})
  set(srcs "")
  foreach(d ${L_DIRS})
    file(GLOB s CONFIGURE_DEPENDS ${d}/*.cpp ${d}/*.h)
    list(APPEND srcs ${s})
  endforeach()
  add_library(${L_NAME} STATIC ${srcs})
  target_include_directories(${L_NAME} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${L_NAME} PUBLIC ${L_LIBS})
endfunction()
