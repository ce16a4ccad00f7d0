# One QtTest executable per tst_*.cpp file; every test runs under the offscreen platform.
function(kelvora_add_tests dir)
  file(GLOB test_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/tst_*.cpp)
  foreach(src IN LISTS test_sources)
    get_filename_component(name ${src} NAME_WE)
    add_executable(${name} ${src})
    target_link_libraries(${name} PRIVATE kelvora_testsupport)
    add_test(NAME ${dir}/${name} COMMAND ${name})
    set_tests_properties(${dir}/${name} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;KELVORA_BUILD_DIR=${CMAKE_BINARY_DIR};KELVORA_SOURCE_DIR=${CMAKE_SOURCE_DIR}"
      TIMEOUT 300)
    # Tests that open windows are labelled, so that the sanitized run can take the screen-free ones.
    file(READ ${src} test_text)
    if(test_text MATCHES "/ui/|QWidget|QDialog|QMainWindow|MainWindowFixture|EntryFormFixture|MainWindowSearch|QPushButton|QTreeWidget|QLineEdit")
      set_tests_properties(${dir}/${name} PROPERTIES LABELS window)
    else()
      set_tests_properties(${dir}/${name} PROPERTIES LABELS core)
      set_property(GLOBAL APPEND PROPERTY KELVORA_CORE_TESTS ${name})
    endif()
  endforeach()
endfunction()
