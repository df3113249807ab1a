# Builds the library of one src/ folder (one layer of LUMIVANTA_LAYERS) on
# the layer listed before it. Files are globbed so that a new class needs no
# edit here. main/ builds lumivanta_core, without main() itself.
#
# Every layer is linked with --no-undefined: a call to a higher layer is an
# undefined symbol at the lower one's link, which fails. The sanitizers'
# runtimes (and the fuzzer's coverage hooks) are linked into the programs
# only, so their symbols are undefined in every library of such a build; the
# check is left to the plain build there.
option(LUMIVANTA_LAYER_LINK_CHECK "Link each layer's library with --no-undefined" ON)
if(LUMIVANTA_SANITIZE OR CMAKE_CXX_FLAGS MATCHES "-fsanitize")
  set(LUMIVANTA_LAYER_LINK_CHECK OFF)
endif()

function(lumivanta_layer_target folder out)
  if(folder STREQUAL "main")
    set(${out} lumivanta_core PARENT_SCOPE)
  else()
    string(REPLACE "/" "_" _name ${folder})
    set(${out} lumivanta_${_name} PARENT_SCOPE)
  endif()
endfunction()

function(lumivanta_sources)
  file(RELATIVE_PATH _folder ${CMAKE_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
  file(GLOB _sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  list(REMOVE_ITEM _sources ${CMAKE_SOURCE_DIR}/src/main/main.cpp)
  lumivanta_layer_target(${_folder} _target)
  add_library(${_target} SHARED ${_sources})
  get_property(_below GLOBAL PROPERTY LUMIVANTA_TOP_LAYER)
  target_link_libraries(${_target} PUBLIC ${_below})
  if(LUMIVANTA_LAYER_LINK_CHECK)
    target_link_options(${_target} PRIVATE "LINKER:--no-undefined")
  endif()
  set_property(GLOBAL PROPERTY LUMIVANTA_TOP_LAYER ${_target})
  set_property(GLOBAL APPEND PROPERTY LUMIVANTA_LAYER_TARGETS ${_target})
endfunction()

# Fails the build when a file of one layer includes a header of a layer
# above it (cmake/LayerIncludes.cmake reads every source of src/). Every
# library waits for it.
function(lumivanta_check_layer_includes)
  file(GLOB_RECURSE _files CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/src/*.cpp ${CMAKE_SOURCE_DIR}/src/*.h)
  set(_stamp ${CMAKE_BINARY_DIR}/layer-includes.stamp)
  add_custom_command(OUTPUT ${_stamp}
    COMMAND ${CMAKE_COMMAND} "-DLAYERS=${LUMIVANTA_LAYERS}" -DSOURCE_DIR=${CMAKE_SOURCE_DIR}/src
      -DSTAMP=${_stamp} -P ${CMAKE_SOURCE_DIR}/cmake/LayerIncludes.cmake
    DEPENDS ${_files} ${CMAKE_SOURCE_DIR}/cmake/LayerIncludes.cmake
    COMMENT "Checking that no layer includes a higher one"
    VERBATIM)
  add_custom_target(lumivanta_layer_includes DEPENDS ${_stamp})
  get_property(_targets GLOBAL PROPERTY LUMIVANTA_LAYER_TARGETS)
  foreach(_t ${_targets})
    add_dependencies(${_t} lumivanta_layer_includes)
  endforeach()
endfunction()

# Builds the resource file from the folders it serves, so that a QML page or
# a picture dropped into its folder is compiled in without another edit.
function(lumivanta_add_resources target)
  set(_qrc ${CMAKE_BINARY_DIR}/lumivanta.qrc)
  set(_body "<!DOCTYPE RCC><RCC version=\"1.0\">\n<qresource prefix=\"/\">\n")
  file(GLOB_RECURSE _files CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}
    ${CMAKE_SOURCE_DIR}/qml/* ${CMAKE_SOURCE_DIR}/images/*)
  foreach(_f ${_files})
    string(APPEND _body "  <file alias=\"${_f}\">${CMAKE_SOURCE_DIR}/${_f}</file>\n")
  endforeach()
  file(GLOB _tables CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/drivers/hero3/Resources/*.js)
  foreach(_f ${_tables})
    get_filename_component(_name ${_f} NAME)
    string(APPEND _body "  <file alias=\"Resources/${_name}\">${_f}</file>\n")
  endforeach()
  string(APPEND _body "  <file alias=\"qtquickcontrols2.conf\">${CMAKE_SOURCE_DIR}/data/qtquickcontrols2.conf</file>\n")
  string(APPEND _body "  <file alias=\"qml/FontAwesome/fontawesome-webfont.ttf\">${LUMIVANTA_ICON_FONT}</file>\n")
  string(APPEND _body "</qresource>\n</RCC>\n")
  file(CONFIGURE OUTPUT ${_qrc} CONTENT "${_body}")
  target_sources(${target} PRIVATE ${_qrc})
endfunction()

# Debian's Font Awesome 4.7 (family "FontAwesome").
set(LUMIVANTA_ICON_FONT /usr/share/fonts/truetype/font-awesome/fontawesome-webfont.ttf
  CACHE FILEPATH "The icon font compiled into the resources")
if(NOT EXISTS ${LUMIVANTA_ICON_FONT})
  message(FATAL_ERROR "Icon font ${LUMIVANTA_ICON_FONT} missing: run scripts/install-deps")
endif()

# One Qt Test executable per tests/<subsystem>/tst_<name>.cpp. Each runs
# through tests/run-isolated, which gives it its own HOME and XDG folders.
function(lumivanta_auto_tests)
  file(GLOB _tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tst_*.cpp)
  get_filename_component(_dir ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  foreach(_t ${_tests})
    get_filename_component(_name ${_t} NAME_WE)
    lumivanta_add_test(${_dir}_${_name} ${_t})
  endforeach()
endfunction()

function(lumivanta_add_test name)
  add_executable(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE lumivanta_core lumivanta_test_support Qt5::Test Qt5::QuickTest)
  # LUMIVANTA_TEST_WRAPPER, set by a test folder, runs between the two (tests/own-netns).
  add_test(NAME ${name} COMMAND ${LUMIVANTA_TEST_LAUNCHER} ${CMAKE_SOURCE_DIR}/tests/run-isolated
    ${LUMIVANTA_TEST_WRAPPER} $<TARGET_FILE:${name}>)
  # A test's own deadlines scale with the load (tests/time-scale); this limit
  # only ends a test that hangs past all of them.
  set_tests_properties(${name} PROPERTIES TIMEOUT 1200
    ENVIRONMENT "LUMIVANTA_SOURCE_DIR=${CMAKE_SOURCE_DIR};LUMIVANTA_BINARY_DIR=${CMAKE_BINARY_DIR}")
endfunction()
