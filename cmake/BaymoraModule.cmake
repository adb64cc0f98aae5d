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
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${M_DEPENDS})
  # A window module (built on the platform's widgets) takes the windows' precompiled headers.
  if("bym_platform" IN_LIST M_DEPENDS)
    target_precompile_headers(${target} REUSE_FROM bym_pch_windows)
    target_compile_options(${target} PRIVATE -Winvalid-pch)
  endif()
endfunction()

# The Qt Widgets headers every window module parses, precompiled once (cmake/precompiled_windows.h)
# by a target of the top folder, no module of the program. It takes no define of a single module,
# so the compiler accepts its headers in each module.
function(baymora_windows_precompiled_headers)
  add_library(bym_pch_windows STATIC ${PROJECT_SOURCE_DIR}/cmake/precompiled.cpp)
  target_include_directories(bym_pch_windows PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(bym_pch_windows PRIVATE Qt6::Widgets Qt6::PrintSupport)
  target_precompile_headers(bym_pch_windows PRIVATE ${PROJECT_SOURCE_DIR}/cmake/precompiled_windows.h)
endfunction()

# The libraries `target` links, directly or through others, into `result`.
function(baymora_linked_libraries target result)
  set(linked "")
  get_target_property(queue ${target} LINK_LIBRARIES)
  while(queue)
    list(POP_FRONT queue library)
    # A static library's private links reach the program as $<LINK_ONLY:library>.
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" library "${library}")
    if(TARGET ${library} AND NOT library IN_LIST linked)
      list(APPEND linked ${library})
      get_target_property(links ${library} INTERFACE_LINK_LIBRARIES)
      if(links)
        list(APPEND queue ${links})
      endif()
    endif()
  endwhile()
  set(${result} ${linked} PARENT_SCOPE)
endfunction()

# The layers whose state for the whole run a test program puts back before each test, with the
# file that does it (tests/support/resets/), compiled once (tests/CMakeLists.txt) and linked into
# each test program linking the layer.
set(BAYMORA_TEST_RESETS
  bym_drawing drawing
  bym_platform platform
  bym_core core
  bym_core_ui core_ui
  CACHE INTERNAL "")

# One test program per test folder, every test case registered with ctest on its own so each
# runs in a fresh process (and so with its own home and settings folder), and the program once
# more whole, in one process (below). NO_WIDGETS: the code
# under test links no widgets, and neither does its test program (a core application object,
# the runtime's scripted boxes). GUI: the same with a GUI application object, for code that
# draws text or pictures with Qt Gui.
function(baymora_test target)
  cmake_parse_arguments(T "NO_WIDGETS;GUI" "" "DEPENDS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_executable(${target} ${sources})
  # The test files of a program are compiled together, several to one compiler run: each run
  # costs seconds for the headers and the sanitizers whatever its size, which one run shares.
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  if(T_GUI)
    target_link_libraries(${target} PRIVATE bym_testsupport_gui ${T_DEPENDS})
    target_precompile_headers(${target} REUSE_FROM bym_test_pch_runtime)
  elseif(T_NO_WIDGETS)
    target_link_libraries(${target} PRIVATE bym_testsupport_runtime ${T_DEPENDS})
    target_precompile_headers(${target} REUSE_FROM bym_test_pch_runtime)
  else()
    target_link_libraries(${target} PRIVATE bym_testsupport ${T_DEPENDS})
    target_precompile_headers(${target} REUSE_FROM bym_test_pch_widgets)
  endif()
  target_compile_options(${target} PRIVATE ${BAYMORA_TEST_COMPILE_OPTIONS} -Winvalid-pch)
  baymora_linked_libraries(${target} linked)
  set(resets ${BAYMORA_TEST_RESETS})
  while(resets)
    list(POP_FRONT resets library file)
    if(library IN_LIST linked)
      target_link_libraries(${target} PRIVATE bym_test_reset_${file})
    endif()
  endwhile()
  # A bound for a test that hangs, far beyond what the slowest case takes on a loaded machine
  # under the sanitizers (tests wait for the programs they start up to kProgramWait, within it).
  gtest_discover_tests(${target}
    DISCOVERY_TIMEOUT 300
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 600)
  # The whole program also runs in one process, once in its order and once shuffled, where each
  # test meets whatever the tests before it left behind. The order is new each run: the log
  # names its seed, which --gtest_random_seed plays again. The end-to-end tests, seconds each of
  # another program, run in their own cases only. Begun first, as the longest.
  add_test(NAME WholeInOrder.${target} COMMAND ${target})
  add_test(NAME WholeShuffled.${target} COMMAND ${target} --gtest_shuffle)
  set_tests_properties(WholeInOrder.${target} WholeShuffled.${target} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;BAYMORA_SKIP_END_TO_END=1" TIMEOUT 1800 COST 1000)
endfunction()
