# One static library per source folder. The sources are every .cpp/.h of the folder itself
# (sub-folders are modules of their own, but those named in PARTS, which belong to this
# library), so adding a file needs no change here.
function(baymora_module target)
  cmake_parse_arguments(M "" "" "DEPENDS;PARTS" ${ARGN})
  set(patterns ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  foreach(part ${M_PARTS})
    list(APPEND patterns ${CMAKE_CURRENT_SOURCE_DIR}/${part}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${part}/*.h)
  endforeach()
  file(GLOB sources CONFIGURE_DEPENDS ${patterns})
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  if(NOT sources)
    # A folder whose code has not landed yet still gives a target others can link.
    set(sources ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${M_DEPENDS})
endfunction()

# One test program per test folder, every test case registered with ctest on its own so each
# runs in a fresh process (and so with its own home and settings folder). NO_WIDGETS: the code
# under test links no widgets, and neither does its test program (a core application object,
# the runtime's scripted boxes). GUI: the same with a GUI application object, for code that
# draws text or pictures with Qt Gui.
function(baymora_test target)
  cmake_parse_arguments(T "NO_WIDGETS;GUI" "" "DEPENDS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_executable(${target} ${sources})
  if(T_GUI)
    target_link_libraries(${target} PRIVATE bym_testsupport_gui ${T_DEPENDS})
  elseif(T_NO_WIDGETS)
    target_link_libraries(${target} PRIVATE bym_testsupport_runtime ${T_DEPENDS})
  else()
    target_link_libraries(${target} PRIVATE bym_testsupport ${T_DEPENDS})
  endif()
  # Sanitized code runs several times slower (the longest case takes minutes there).
  set(timeout 120)
  if(BAYMORA_SANITIZE)
    set(timeout 600)
  endif()
  gtest_discover_tests(${target}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT ${timeout})
endfunction()
